#pragma once

// The operator catalogue as the tests read it: every class with its base, its
// argument count, its keywords and its family, in the catalogue's order.

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/operators/operator_catalogue.h"

namespace tarvik_test {

struct CatalogueClass {
    std::string name;
    std::type_index type;
    std::string base;
    uint64_t argumentCount;
    std::vector<std::string> keywords;
    std::string family;
};

// The parenthesised keyword list of a row.
template <typename... Words>
std::vector<std::string> keywordsOfRow(const Words&... words)
{
    return {words...};
}

inline const std::vector<CatalogueClass>& catalogueClasses()
{
    static const std::vector<CatalogueClass> classes = [] {
        std::vector<CatalogueClass> all;
        std::string family;
        // A prefix operator takes its base's one operand, a random operator none.
#define KEYWORD_FAMILY(name) family = name;
#define GENERAL_OPERATOR(Class, keywords, count) \
    all.push_back({#Class, typeid(engine::Class), "GeneralOperator", count, keywordsOfRow keywords, family});
#define PREFIX_OPERATOR(Class, keywords) \
    all.push_back({#Class, typeid(engine::Class), "PrefixOperator", 1, keywordsOfRow keywords, family});
#define RANDOM_OPERATOR(Class, keywords) \
    all.push_back({#Class, typeid(engine::Class), "RandomOperator", 0, keywordsOfRow keywords, family});
#include "engine/operators/operator_classes.def"
        return all;
    }();
    return classes;
}

}  // namespace tarvik_test
