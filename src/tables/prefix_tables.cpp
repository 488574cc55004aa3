/*
 * Fills the two lazy prefix tables from prefixDefinitions. One maps each case-sensitive symbol to
 * a new element made from the prefix factor. The other maps each upper-case name code to the title
 * "name: factor text". Each builder runs only on the first read of its table.
 */
#include "tables/prefix_tables.h"

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, engine::ElementPtr>> buildPrefixValues()
{
    std::vector<std::pair<std::string, engine::ElementPtr>> values;
    values.reserve(prefixDefinitions.size());
    for (const PrefixDefinition& prefix : prefixDefinitions)
        values.emplace_back(prefix.symbol, tables::makeElement(prefix.factor));
    return values;
}

std::vector<std::pair<std::string, std::string>> buildPrefixTitles()
{
    std::vector<std::pair<std::string, std::string>> titles;
    titles.reserve(prefixDefinitions.size());
    for (const PrefixDefinition& prefix : prefixDefinitions)
        titles.emplace_back(prefixNameCode(prefix), prefixTitle(prefix));
    return titles;
}

}  // namespace

std::string prefixNameCode(const PrefixDefinition& prefix)
{
    std::string code = prefix.name;
    // The cast to unsigned char comes first because std::toupper of a negative char other than EOF
    // is undefined.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string prefixTitle(const PrefixDefinition& prefix) { return std::string(prefix.name) + ": " + prefix.factorText; }

constinit const tables::LazyTable<std::string, engine::ElementPtr> prefixValues{buildPrefixValues};

constinit const tables::LazyTable<std::string, std::string> prefixTitles{buildPrefixTitles};
