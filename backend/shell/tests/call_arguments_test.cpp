/*
 * Checks that parse_call_arguments() turns escapes of unpaired surrogates into U+FFFD, keeps the
 * rest of the JSON as it is, and gives no value for text that is not JSON.
 */
#include "mirvane/shell/call_arguments.h"

#include <gtest/gtest.h>

namespace mirvane::shell {
namespace {

// The three UTF-8 bytes of U+FFFD.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(CallArguments, UnpairedSurrogatesBecomeReplacementsAndTheRestIsKept)
{
    struct Case {
        std::string text;
        std::string value;
    };
    const Case cases[] = {
        {R"("a\ud800b")", "a" + kReplacement + "b"},
        {R"("\udc00")", kReplacement},
        {R"("\uD800\uDBFF")", kReplacement + kReplacement},                     // two highs
        {R"("\ude00\ud83d")", kReplacement + kReplacement},                     // low before high
        {R"("\ud83d\ud83d\ude00")", kReplacement + "\xF0\x9F\x98\x80"},  // a lone high, then a pair
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\u00e9\n\"\/")", "\xC3\xA9\n\"/"},
        // an escaped backslash is no escape of a surrogate
        {R"("\\ud800")", "\\ud800"},
        {R"("\\\ud800")", "\\" + kReplacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = parse_call_arguments(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }

    auto call = parse_call_arguments(R"({"title":"\ud800","content":"line\ud800\nnext","settings":{"save_paths":[]}})");
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(*call, (nlohmann::json{{"title", kReplacement},
                                     {"content", "line" + kReplacement + "\nnext"},
                                     {"settings", {{"save_paths", nlohmann::json::array()}}}}));
}

TEST(CallArguments, TextThatIsNoJsonGivesNothing)
{
    // A broken escape or a raw byte that is not UTF-8 is not repaired; the whole text is refused.
    for (const char* text : {"", "{", R"("\ud800)", R"("\ud8")", R"({"a":1}x)", "\"\xFF\""})
        EXPECT_FALSE(parse_call_arguments(text).has_value()) << text;
}

}  // namespace
}  // namespace mirvane::shell
