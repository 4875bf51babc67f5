/*
 * Checks the rules for file names without touching the disk: which names count as memos, which
 * start with a date, which may serve as a single path part, and how names are ordered. The
 * ordering is tested once with hand-picked names and once against std::sort, both through a helper
 * that fills a NewestFirstNames and takes the sorted result.
 */
#include "memo_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace mirvane {
namespace {

TEST(MemoNames, NameTests)
{
    EXPECT_TRUE(is_memo_name(".md"));
    EXPECT_TRUE(is_memo_name("notes.txt"));
    EXPECT_FALSE(is_memo_name("A.TXT"));
    EXPECT_FALSE(is_memo_name("b.Md"));
    EXPECT_FALSE(is_memo_name("x.txt "));

    // Only the shape counts, four, two and two ASCII digits joined by hyphens, so month 13 and day
    // 45 pass.
    EXPECT_TRUE(has_date_prefix("2023-13-45.txt"));
    EXPECT_TRUE(has_date_prefix("2024-04-30"));
    EXPECT_FALSE(has_date_prefix("2024-4-30.txt"));
    EXPECT_FALSE(has_date_prefix("2024_04_30.txt"));
    EXPECT_FALSE(has_date_prefix("２０２４-04-30.txt"));
    EXPECT_FALSE(has_date_prefix("2024-04-3"));

    EXPECT_TRUE(is_plain_name_part("2024-05-01 Plan?.txt"));
    // The length 2 is needed for the last entry, because a string built from the bare literal
    // would stop at the zero byte.
    for (std::string refused : {std::string("a/b"), std::string("a\\b"), std::string("c:"), std::string("a\0", 2)}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(is_plain_name_part(refused));
    }
}

std::vector<std::string> sorted_by_keys(const std::vector<std::string>& names)
{
    NewestFirstNames collected;
    for (const auto& name : names)
        collected.add(name);
    return collected.take_sorted();
}

TEST(MemoNames, NewestFirstAroundTheSortKeyEdges)
{
    // Names that agree in the first sixteen bytes, prefixes, and short names.
    std::vector<std::string> names = {"2024-05-01_Plan.md", "a.md",    "2024-05-01_Plan.txt", "a.md.md",
                                      "2024-05-01_Plann.md", "2024-05-01_Plan.txt.md", "",  "\xEF\xBF\xBD.txt",
                                      "2024-05-01.txt", "2024-05-01.txt"};
    // "2024-05-01_Plan." is exactly sixteen bytes, so the ".md", ".txt" and ".txt.md" names differ
    // only after it. A longer name comes before its own prefix, duplicates are both kept, and the
    // empty name comes last.
    EXPECT_EQ(sorted_by_keys(names),
              (std::vector<std::string>{"\xEF\xBF\xBD.txt", "a.md.md", "a.md", "2024-05-01_Plann.md",
                                        "2024-05-01_Plan.txt.md", "2024-05-01_Plan.txt", "2024-05-01_Plan.md",
                                        "2024-05-01.txt", "2024-05-01.txt", ""}));
}

TEST(MemoNames, NewestFirstMatchesAPlainDescendingSort)
{
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The last two bytes are above 0x7F and must compare as unsigned, as std::string does, or they
    // would sort below the digits.
    const std::string alphabet = "0123456789-_.aZ\x7f\xc3\xa9";
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        std::string name = "2024-0" + std::to_string(random() % 3);
        // Names are 7 to 30 bytes long, which covers both sides of the sixteen-byte edge and
        // yields many duplicates.
        std::size_t extra = random() % 24;
        for (std::size_t k = 0; k < extra; ++k)
            name.push_back(alphabet[random() % alphabet.size()]);
        names.push_back(name);
    }
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(sorted_by_keys(names), expected);
}

}  // namespace
}  // namespace mirvane
