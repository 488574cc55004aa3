#include "engine/calculator/keyword_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/operators/operator_catalogue.h"
#include "tables/lazy_table.h"

namespace engine {

namespace {

template <typename Class>
std::shared_ptr<StackOperator> make()
{
    return std::make_shared<Class>();
}

using OperatorFactory = std::shared_ptr<StackOperator> (*)();

// The keywords of a class, the unused places null. (Places of string_view
// would be simpler, but one compiler rejects empty ones in the constant
// evaluation below.)
constexpr std::size_t mostKeywordsOfAClass = 3;
using ClassKeywords = std::array<const char*, mostKeywordsOfAClass>;

// The parenthesised keyword list of a catalogue row.
template <typename... Words>
constexpr ClassKeywords keywordList(const Words&... words)
{
    static_assert(sizeof...(Words) >= 1, "every class has a keyword");
    static_assert(sizeof...(Words) <= mostKeywordsOfAClass, "more keywords than a row holds");
    return {words...};
}

// A row of the catalogue as the table reads it: either the name of a family
// or a class with its keywords, which belongs to the last family named.
struct CatalogueRow {
    std::string_view familyName;
    OperatorFactory makeOperator;
    ClassKeywords keywords;
    bool onlyRemoves = false;

    constexpr bool startsAFamily() const { return !familyName.empty(); }

    constexpr std::size_t keywordCount() const
    {
        std::size_t count = 0;
        for (const char* keyword : keywords) count += keyword == nullptr ? 0 : 1;
        return count;
    }
};

// A row marked ONLY_REMOVES in the catalogue.
constexpr CatalogueRow onlyRemoving(CatalogueRow row)
{
    row.onlyRemoves = true;
    return row;
}

// Each row in parentheses, so that the mark in front of it calls onlyRemoving on it.
constexpr CatalogueRow catalogue[] = {
#define ONLY_REMOVES onlyRemoving
#define KEYWORD_FAMILY(name) (CatalogueRow{name, nullptr, ClassKeywords{}}),
#define GENERAL_OPERATOR(Class, keywords, count) (CatalogueRow{std::string_view(), make<Class>, keywordList keywords}),
#define PREFIX_OPERATOR(Class, keywords) (CatalogueRow{std::string_view(), make<Class>, keywordList keywords}),
#define RANDOM_OPERATOR(Class, keywords) (CatalogueRow{std::string_view(), make<Class>, keywordList keywords}),
#include "engine/operators/operator_classes.def"
};
static_assert(catalogue[0].startsAFamily(), "the catalogue begins with a family");

constexpr std::size_t familyCount = [] {
    std::size_t count = 0;
    for (const CatalogueRow& row : catalogue) count += row.startsAFamily() ? 1 : 0;
    return count;
}();

constexpr std::size_t keywordCount = [] {
    std::size_t count = 0;
    for (const CatalogueRow& row : catalogue) count += row.keywordCount();
    return count;
}();

static_assert(keywordCount == keywordTableSize, "the declared size is the count of the catalogue's keywords");

// Each keyword once, in the order of the catalogue; a class with several
// keywords gets an object per keyword.
constexpr std::array<KeywordEntry, keywordCount> entries = [] {
    std::array<KeywordEntry, keywordCount> all{};
    std::size_t next = 0;
    for (const CatalogueRow& row : catalogue) {
        for (std::size_t i = 0; i < row.keywordCount(); ++i)
            all[next++] = {row.keywords[i], row.makeOperator, row.onlyRemoves};
    }
    return all;
}();

// Each family over its stretch of the entries: a family row opens it empty,
// and every class row after it extends it by its keywords.
constexpr std::array<KeywordFamily, familyCount> families = [] {
    std::array<KeywordFamily, familyCount> all{};
    std::size_t family = 0;
    std::size_t next = 0;
    for (const CatalogueRow& row : catalogue) {
        if (row.startsAFamily()) {
            all[family++] = {row.familyName, {entries.data() + next, 0}};
            continue;
        }
        next += row.keywordCount();
        std::span<const KeywordEntry>& stretch = all[family - 1].entries;
        stretch = {stretch.data(), stretch.size() + row.keywordCount()};
    }
    return all;
}();

// The places of the entries in the order of their keywords, for a binary
// search that needs nothing built at run time.
constexpr auto placesByKeyword =
    tables::placesInKeyOrder<keywordCount>([](const std::size_t& place) { return entries[place].keyword; });

}  // namespace

const std::span<const KeywordEntry> keywordTable{entries};
const std::span<const KeywordFamily> keywordFamilies{families};

const KeywordEntry* findKeywordEntry(const std::string_view keyword)
{
    const auto place = std::lower_bound(
        placesByKeyword.begin(), placesByKeyword.end(), keyword,
        [](const std::size_t& entry, const std::string_view& sought) { return entries[entry].keyword < sought; });
    if (place == placesByKeyword.end() || entries[*place].keyword != keyword) return nullptr;
    return &entries[*place];
}

}  // namespace engine
