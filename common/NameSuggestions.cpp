/*
 * Suggests the names a refused one was probably meant to be. ClosestNames skips offered names
 * whose length differs too much and measures the rest by case-insensitive edit distance. It keeps
 * those within a third of the longer length, then sorts them stably by distance. It returns at
 * most three, each no more than one edit further than the nearest. SuggestionText quotes those as
 * a question or, when none is close, lists the first ten offered names and counts the rest.
 */
#include "NameSuggestions.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

constexpr std::size_t kMostSuggested = 3;
constexpr std::size_t kMostListed = 10;

// Levenshtein distance over lower-cased characters, one row at a time.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    // row[j] holds the distance from the current prefix of a to the first j characters of b; the
    // starting 0..|b| is the cost of that many insertions.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's value at j − 1, which the substitution step needs
        // after row[j − 1] has been overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1]))
                == std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three candidates are deletion, insertion and substitution; "Blur" against
            // "blurr" gives 1.
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

std::string Quoted(const std::vector<std::string>& names, const char* lastJoin)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? lastJoin : ", ";
        text += "\"" + names[i] + "\"";
    }
    return text;
}

} // namespace

std::vector<std::string> ClosestNames(const std::string& wanted, const std::vector<std::string>& offered)
{
    std::vector<std::pair<std::size_t, std::string>> close;
    for (const std::string& name : offered) {
        const std::size_t longer = std::max(wanted.size(), name.size());
        // The distance is at least the difference in length: a name of another length by far
        // is not measured, however long the wanted one is.
        if ((longer - std::min(wanted.size(), name.size())) * 3 > longer)
            continue;
        const std::size_t distance = EditDistance(wanted, name);
        // A 9-character name may be up to 3 edits away.
        if (distance * 3 <= longer)
            close.emplace_back(distance, name);
    }
    // The stable sort keeps the offered order among names at equal distance.
    std::stable_sort(
        close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, name] : close) {
        // After sorting, close.front() is the nearest; distances 1, 2, 3 keep only the first two.
        if (names.size() == kMostSuggested || distance > close.front().first + 1)
            break;
        names.push_back(name);
    }
    return names;
}

std::string SuggestionText(const std::string& wanted, const std::vector<std::string>& offered)
{
    const std::vector<std::string> closest = ClosestNames(wanted, offered);
    if (!closest.empty())
        return " Did you mean " + Quoted(closest, " or ") + "?";
    if (offered.empty())
        return {};
    // With 14 offered names and none close, ten are listed followed by "and 4 more".
    std::vector<std::string> listed(offered.begin(), offered.begin() + std::min(offered.size(), kMostListed));
    const std::size_t more = offered.size() - listed.size();
    return " Offered: " + Quoted(listed, ", ") + (more > 0 ? " and " + std::to_string(more) + " more" : "") + ".";
}
