/*
 * Feeds tables of byte strings to the two UTF-8 helpers. is_valid has to tell strict UTF-8 from
 * near misses, and to_text_lossy has to turn broken bytes into an exact number of U+FFFD marks.
 * The tests share only the replacement constant.
 */
#include "utf8.h"

#include <gtest/gtest.h>

namespace mirvane {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

TEST(Utf8, ValidityIsStrict)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"plain ascii text that is longer than eight bytes", true},
        {"メモ 2024", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"abcdefgh\xFF", false},
        {"\xE3\x83", false},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(utf8::is_valid(c.bytes), c.valid);
    }
}

TEST(Utf8, EachMaximalInvalidSubpartBecomesOneReplacement)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // A start that could still have become a character is one unit, so E3 83 gives one mark. ED
    // accepts only 80 to 9F next, so in ED A0 80 no byte joins another and three marks come out.
    // "a\xFF" "b" is split because the escape would take in the b as a hex digit.
    const std::vector<Case> cases = {
        {"a\xFF" "b", std::string("a") + kReplacement + "b"},
        {"\xE3\x83.txt", std::string(kReplacement) + ".txt"},                 // one cut sequence, one mark
        {"\xE3\x83\xE3\x83", std::string(kReplacement) + kReplacement},             // two cut sequences
        {"\xC0\xAF", std::string(kReplacement) + kReplacement},                     // no valid lead: each byte
        {"\xED\xA0\x80", std::string(kReplacement) + kReplacement + kReplacement},          // a surrogate's bytes
        {"\xF0\x9F\x98", std::string(kReplacement)},
        {"ok\xE3\x83\xA1", "ok\xE3\x83\xA1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::to_text_lossy(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace mirvane
