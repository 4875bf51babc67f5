/*
 * Decodes settings from a parsed JSON value and from raw JSON text, and compares the resulting
 * record or the exact error message. app_settings_from_value accepts an object with named fields
 * or an array in field order, and fields that are not given keep their defaults.
 * app_settings_from_json_text adds the rules that need the text itself: syntax, nesting depth,
 * repeated fields and numbers too large for a double. Unknown keys are ignored on both ways, but
 * their syntax still has to be valid.
 */
#include "settings_decoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings_fields.h"
#include "test_support.h"

namespace mirvane {
namespace {

using nlohmann::json;
using test::failed_with;

TEST(SettingsFieldIndex, NamesAreExact)
{
    // The index is also the field's place in the positional array form, where "theme" is the
    // eighth element and "auto_copy_mode" the thirteenth and last.
    EXPECT_EQ(settings_field_index("save_path"), 0u);
    EXPECT_EQ(settings_field_index("theme"), 7u);
    EXPECT_EQ(settings_field_index("auto_copy_mode"), 12u);
    EXPECT_EQ(settings_field_index("Theme"), std::nullopt);
    EXPECT_EQ(settings_field_index("save_path "), std::nullopt);
    EXPECT_EQ(settings_field_index(""), std::nullopt);
}

TEST(SettingsFromValue, EmptyFormsGiveTheDefaults)
{
    for (const char* text : {"{}", "[]"}) {
        SCOPED_TRACE(text);
        auto decoded = app_settings_from_value(json::parse(text));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value(), default_settings());
    }
}

TEST(SettingsFromValue, AcceptedValuesSetOnlyTheirField)
{
    AppSettings s = app_settings_from_value(json::parse(R"({"font_size":20})")).value();
    // The whole record is compared, so a change to any other field would fail too.
    AppSettings expected = default_settings();
    expected.font_size = 20;
    EXPECT_EQ(s, expected);

    // Null and an empty text stay distinct: null leaves the optional unset, while "" is stored as
    // a value.
    s = app_settings_from_value(json::parse(R"({"save_path":null})")).value();
    EXPECT_FALSE(s.save_path.has_value());
    s = app_settings_from_value(json::parse(R"({"save_path":""})")).value();
    EXPECT_EQ(s.save_path, std::optional<std::string>(""));

    // Unknown keys are passed over; unvalidated texts are kept as they are.
    s = app_settings_from_value(
            json::parse(R"({"Theme":"dark","window":{"a":[1]},"extension":"md","theme":"blue",)"
                        R"("font_size":500,"active_path_index":18446744073709551615})"))
            .value();
    // "Theme" differs in case, so it is an unknown key and does not compete with "theme". The
    // values kept below show that decoding checks type and integer width only: "md" has no dot,
    // 500 is accepted as a size, and the index is the largest 64-bit value.
    EXPECT_EQ(s.theme, "blue");
    EXPECT_EQ(s.extension, "md");
    EXPECT_EQ(s.font_size, 500u);
    EXPECT_EQ(s.active_path_index, 18446744073709551615ull);

    // Numbers built in code are signed even when they are not negative.
    json built = {{"font_size", 5}, {"active_path_index", 3}};
    s = app_settings_from_value(built).value();
    EXPECT_EQ(s.font_size, 5u);
    EXPECT_EQ(s.active_path_index, 3u);
}

TEST(SettingsFromValue, PositionalArrayFillsFieldsInOrder)
{
    // The three elements fill save_path, save_paths and active_path_index; the remaining ten
    // fields keep their defaults.
    AppSettings s = app_settings_from_value(json::parse(R"([null,["/memo"],0])")).value();
    AppSettings expected = default_settings();
    expected.save_paths = {"/memo"};
    EXPECT_EQ(s, expected);

    // A change in the order of the fields would break arrays like this one, because nothing but
    // the position ties a value to its field.
    json full = json::parse(R"([null,[],0,".md","f",12,false,"dark","en","#000000","#ffffff","0.5","manual"])");
    s = app_settings_from_value(full).value();
    EXPECT_EQ(s.auto_copy_mode, "manual");
    EXPECT_EQ(s.font_size, 12u);
    EXPECT_FALSE(s.show_invisible_chars);
}

TEST(SettingsFromValue, RejectionsUseTheReadersMessages)
{
    struct Case {
        const char* value;
        const char* message;
    };
    // "invalid type" means the wrong kind of value, "invalid value" an integer outside the range:
    // 4294967296 is 2^32, one more than a u32 holds. A number with a fraction or exponent is a
    // floating point even when whole, so 16.0 is refused. 18446744073709551616 is 2^64, too big
    // for the parser's integers, and therefore arrives as a double. Floating points are printed
    // without an exponent and with at least one decimal, so 1e2 reads `100.0` and 1e-7 reads
    // `0.0000001`.
    const std::vector<Case> cases = {
        // the record itself
        {"null", "invalid type: unit value, expected struct AppSettings"},
        {"5", "invalid type: integer `5`, expected struct AppSettings"},
        {"\"x\"", "invalid type: string \"x\", expected struct AppSettings"},
        {"true", "invalid type: boolean `true`, expected struct AppSettings"},
        {"1.5", "invalid type: floating point `1.5`, expected struct AppSettings"},
        {"[null,[],0,\".txt\",\"f\",16,true,\"s\",\"ja\",\"a\",\"b\",\"c\",\"d\",14]",
         "invalid length 14, expected fewer elements in array"},
        {"[5]", "invalid type: integer `5`, expected a string"},
        // font_size
        {R"({"font_size":null})", "invalid type: unit value, expected u32"},
        {R"({"font_size":16.5})", "invalid type: floating point `16.5`, expected u32"},
        {R"({"font_size":16.0})", "invalid type: floating point `16.0`, expected u32"},
        {R"({"font_size":-1})", "invalid value: integer `-1`, expected u32"},
        {R"({"font_size":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"font_size":"16"})", "invalid type: string \"16\", expected u32"},
        {R"({"font_size":1e2})", "invalid type: floating point `100.0`, expected u32"},
        {R"({"font_size":-0.5})", "invalid type: floating point `-0.5`, expected u32"},
        {R"({"font_size":1e-7})", "invalid type: floating point `0.0000001`, expected u32"},
        // active_path_index
        {R"({"active_path_index":-1})", "invalid value: integer `-1`, expected u64"},
        {R"({"active_path_index":[]})", "invalid type: sequence, expected u64"},
        {R"({"active_path_index":18446744073709551616})",
         "invalid type: floating point `18446744073709552000.0`, expected u64"},
        // save_path, save_paths
        {R"({"save_path":1})", "invalid type: integer `1`, expected a string"},
        {R"({"save_paths":"a"})", "invalid type: string \"a\", expected a sequence"},
        {R"({"save_paths":{}})", "invalid type: map, expected a sequence"},
        {R"({"save_paths":["a",null]})", "invalid type: unit value, expected a string"},
        // the boolean and the texts
        {R"({"show_invisible_chars":1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"show_invisible_chars":"true"})", "invalid type: string \"true\", expected a boolean"},
        {R"({"theme":null})", "invalid type: unit value, expected a string"},
        {R"({"invisible_opacity":0.3})", "invalid type: floating point `0.3`, expected a string"},
        {R"({"language":false})", "invalid type: boolean `false`, expected a string"},
        {R"({"extension":{"a":1}})", "invalid type: map, expected a string"},
        {R"({"theme":"ok","font_family":"a\"b\\c\n"  ,"x":0, "auto_copy_mode":7})",
         "invalid type: integer `7`, expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The text goes through the library's own parser first, so each case has to be valid JSON;
        // the refusal comes from decoding alone.
        EXPECT_TRUE(failed_with(app_settings_from_value(json::parse(c.value)), c.message));
    }
}

TEST(SettingsFromValue, StringsAreDescribedWithTheirEscapes)
{
    // The value is built from a C++ string without parsing, so it holds a real newline and tab.
    // The message writes them back as \n and \t, and puts a backslash before the quote and the
    // backslash.
    EXPECT_TRUE(failed_with(app_settings_from_value(json("a\"b\\c\n\t")),
                            "invalid type: string \"a\\\"b\\\\c\\n\\t\", expected struct AppSettings"));
}

// Builds an object whose unknown key holds nested arrays: nested(3) is {"x":[[]]}. The argument
// should be 2 or more, since 1 leaves the key without a value and 0 would ask for a string of
// negative length.
std::string nested(int levels)
{
    // levels counts the record's own object as the first level
    return R"({"x":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

TEST(SettingsFromJsonText, DecodesWhatTheWriterAndOlderFilesHold)
{
    struct Case {
        std::string text;
        bool decodes;
    };
    // The depth limit lies between the two nested cases: 127 levels decode, 128 do not, even under
    // an ignored key. A byte order mark, a form feed, a comment or anything but JSON whitespace
    // after the value is refused. A known field may appear once, while unknown keys may repeat.
    // The last array has fourteen elements, and its extra null counts although it carries nothing.
    const std::vector<Case> cases = {
        // accepted
        {settings_to_json(default_settings()), true},
        {"{}", true},
        {" \t\r\n{ \"language\" : \"en\" }\n", true},
        {"[null,[\"/m\"],0]", true},
        {R"({"window":[1,{"a":null}],"window":2})", true},  // repeated unknown keys are fine
        {nested(127), true},
        // refused
        {"", false},
        {"   ", false},
        {"\xEF\xBB\xBF{}", false},
        {"{}{}", false},
        {"{} x", false},
        {"{}\f", false},
        {R"({"theme":"a","theme":"b"})", false},
        {R"({"font_size":"16"})", false},
        {"null", false},
        {"\"text\"", false},
        {"{\"a\":1,}", false},
        {"{/*c*/}", false},
        {nested(128), false},
        {"[" + std::string(200, '[') + std::string(200, ']') + "]", false},
        {"[null,[],0,\".txt\",\"f\",16,true,\"s\",\"ja\",\"a\",\"b\",\"c\",\"d\",null]", false},
    };
    for (const auto& c : cases) {
        // Cuts the trace to 60 bytes, as some cases are hundreds of brackets long.
        SCOPED_TRACE(c.text.substr(0, 60));
        auto decoded = app_settings_from_json_text(c.text);
        EXPECT_EQ(decoded.ok(), c.decodes) << (decoded.ok() ? "" : decoded.error_text());
    }
}

// A number beyond any double matters only where a field holds it.
TEST(SettingsFromJsonText, HugeNumbersFailOnlyTheFieldsThatHoldThem)
{
    // A one and 400 zeros equals 1e400, well past the largest double of about 1.8e308, and is
    // written without an exponent.
    const std::string digits400 = "1" + std::string(400, '0');
    struct Case {
        std::string text;
        std::optional<std::string> theme;  // nothing: refused
    };
    // Where a case gives no theme, the expected text is the default "system". 1e-400 and 0e99999
    // are not too large: the first is close to zero and the second is zero. The theme that
    // contains "1e400", brackets and an escaped quote must come back unchanged, so a scan for
    // numbers has to know where texts begin and end. The last two cases show that an ignored huge
    // number does not hide a repeated field or a trailing comma.
    const std::vector<Case> cases = {
        // ignored keys, at any depth, in any form
        {R"({"theme":"dark","x":1e400})", "dark"},
        {R"({"x":[-1e400,{"y":1E+99999999999999999999}],"theme":"dark"})", "dark"},
        {"{\"x\":" + digits400 + ",\"theme\":\"dark\"}", "dark"},
        {"{\"x\":-" + digits400 + ".5e3}", "system"},
        {R"({"x":1e-400,"y":0e99999})", "system"},
        // inside texts nothing is a number
        {R"({"theme":"1e400 [\"{ 1e400"})", "1e400 [\"{ 1e400"},
        // the fields that hold them, and the record itself
        {R"({"font_size":1e400})", std::nullopt},
        {"{\"active_path_index\":" + digits400 + "}", std::nullopt},
        {R"({"save_paths":[1e400]})", std::nullopt},
        {R"({"theme":-1e400})", std::nullopt},
        {R"([null,[],1e400])", std::nullopt},
        {"1e400", std::nullopt},
        {R"({"x":1e400,"theme":"a","theme":"b"})", std::nullopt},
        {R"({"x":1e400,})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        auto decoded = app_settings_from_json_text(c.text);
        // ASSERT ends the test on a mismatch, so value() below is reached only after a successful
        // decode.
        ASSERT_EQ(decoded.ok(), c.theme.has_value()) << (decoded.ok() ? "" : decoded.error_text());
        if (c.theme)
            EXPECT_EQ(decoded.value().theme, *c.theme);
    }
}

TEST(SettingsFromJsonText, NamesTheDuplicateField)
{
    // The repeat is found although another key stands between the two, and the message names the
    // field.
    EXPECT_TRUE(failed_with(app_settings_from_json_text(R"({"theme":"a","x":1,"theme":"b"})"),
                            "duplicate field `theme`"));
    auto decoded = app_settings_from_json_text(R"({"language":"en"})");
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().language, "en");
}

}  // namespace
}  // namespace mirvane
