#include "tables/prefix_tables.h"

#include <cctype>
#include <memory>

namespace {

std::map<std::string, engine::ElementPtr> buildPrefixValues()
{
    std::map<std::string, engine::ElementPtr> values;
    for (const PrefixDefinition& prefix : prefixDefinitions)
        values.try_emplace(prefix.symbol, tables::makeElement(prefix.factor));
    return values;
}

std::map<std::string, std::string> buildPrefixTitles()
{
    std::map<std::string, std::string> titles;
    for (const PrefixDefinition& prefix : prefixDefinitions)
        titles.try_emplace(prefixNameCode(prefix), prefixTitle(prefix));
    return titles;
}

}  // namespace

std::string prefixNameCode(const PrefixDefinition& prefix)
{
    std::string code = prefix.name;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string prefixTitle(const PrefixDefinition& prefix) { return std::string(prefix.name) + ": " + prefix.factorText; }

constinit const tables::LazyTable<std::map<std::string, engine::ElementPtr>> prefixValues{buildPrefixValues};

constinit const tables::LazyTable<std::map<std::string, std::string>> prefixTitles{buildPrefixTitles};
