/*
 * Pins the JSON text that settings_to_json writes, byte for byte, and checks that the decoder
 * reads it back into an equal record.
 */
#include "app_settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "settings_decoding.h"

namespace mirvane {
namespace {

// The raw literals join with nothing between them, so the text has no spaces or line breaks
// outside its values.
constexpr std::string_view kDefaultText =
    R"({"save_path":null,"save_paths":[],"active_path_index":0,"extension":".txt","font_family":"MS Gothic",)"
    R"("font_size":16,"show_invisible_chars":true,"theme":"system","language":"ja",)"
    R"("invisible_color_light":"#9ca3af","invisible_color_dark":"#6b7280","invisible_opacity":"0.3",)"
    R"("auto_copy_mode":"auto"})";

TEST(SettingsToJson, DefaultsAreTheExact294Bytes)
{
    std::string text = settings_to_json(default_settings());
    EXPECT_EQ(text, kDefaultText);
    EXPECT_EQ(text.size(), 294u);
}

// Cuts out the written value of save_path: 12 is the length of the quoted key with its colon, and
// the value ends before the next key, so the result keeps its quotes.
std::string save_path_field(const AppSettings& s)
{
    std::string text = settings_to_json(s);
    auto start = text.find("\"save_path\":") + 12;
    return text.substr(start, text.find(",\"save_paths\"") - start);
}

TEST(SettingsToJson, EscapesTextsByCodePoint)
{
    struct Case {
        std::string value;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"C:\\memo", R"("C:\\memo")"},
        {"a\tb", R"("a\tb")"},
        {"\x1f", R"("\u001f")"},
        {"\x0b", R"("\u000b")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"\b\f\n\r\"", R"("\b\f\n\r\"")"},
        {"/home/a", R"("/home/a")"},
        {"\x7f", "\"\x7f\""},
        {"メモ", "\"メモ\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        AppSettings s = default_settings();
        s.save_path = c.value;
        EXPECT_EQ(save_path_field(s), c.written);
    }
}

TEST(SettingsToJson, WritesListsAndWidestNumbers)
{
    // Both maxima must come out in full decimal digits, without a sign or exponent.
    AppSettings s = default_settings();
    s.save_paths = {"a", "b"};
    s.font_size = std::numeric_limits<std::uint32_t>::max();
    s.active_path_index = std::numeric_limits<std::uint64_t>::max();
    s.show_invisible_chars = false;
    std::string text = settings_to_json(s);
    EXPECT_NE(text.find(R"("save_paths":["a","b"],"active_path_index":18446744073709551615,)"), std::string::npos);
    EXPECT_NE(text.find(R"("font_size":4294967295,"show_invisible_chars":false,)"), std::string::npos);
}

TEST(SettingsToJson, DecodingTheTextGivesTheRecordBack)
{
    AppSettings s = default_settings();
    // An empty path must come back as an empty text, not as the null of an unset one.
    s.save_path = "";
    // The length 5 keeps the null character and the x after it.
    s.save_paths = {"C:\\memo", "/tmp/メモ", "tab\there", std::string("nul\0x", 5)};
    s.active_path_index = 7;
    s.extension = "md";
    s.font_family = "\"Noto\" \x1f";
    // Zero and an unknown theme name come back unchanged: decoding checks a value's kind and
    // width, not its meaning.
    s.font_size = 0;
    s.theme = "blue";
    auto decoded = app_settings_from_json_text(settings_to_json(s));
    ASSERT_TRUE(decoded.ok()) << decoded.error_text();
    EXPECT_EQ(decoded.value(), s);
}

}  // namespace
}  // namespace mirvane
