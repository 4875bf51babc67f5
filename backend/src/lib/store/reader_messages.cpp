/*
 * Builds the texts that report a JSON value of the wrong type, an integer out of range or a wrong
 * length. invalid_type lets describe_value word what was found, with numbers and strings shown by
 * the helpers above it, and takes the wording of what was expected from kExpectations. The integer
 * and length messages skip the JSON value and format the number they are given. Nothing here keeps
 * state or decides whether a value is acceptable.
 */
#include "reader_messages.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace mirvane {

namespace {

struct Expectation {
    Expected kind;
    std::string_view text;
};

// A new Expected kind needs an entry here; without one its messages end in a bare "expected ".
constexpr Expectation kExpectations[] = {
    {Expected::String, "a string"},
    {Expected::Sequence, "a sequence"},
    {Expected::U64, "u64"},
    {Expected::U32, "u32"},
    {Expected::Boolean, "a boolean"},
    {Expected::AppSettingsStruct, "struct AppSettings"},
};

template <typename Number>
std::string decimal(Number value)
{
    // Room for any 64-bit integer, which takes at most 20 characters. to_chars writes no
    // terminator, so the end pointer marks the length.
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Shortest round-trip digits written out without an exponent, always with a
// decimal point: 1e20 is "100000000000000000000.0", 1.8446744073709552e19 is
// "18446744073709552000.0" (not its exact value).
std::string float_text(double value)
{
    // NaN and the infinities must leave first: their text has no exponent for the code below to
    // split off.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    // From here the value is its digits without the point, and the power of ten of the first
    // digit: 1500 is "1.5e+03", so digits "15" and exponent 3.
    auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    // from_chars accepts a minus but not a plus; with the plus left in, it would fail and exponent
    // would stay 0.
    if (exponent_text.front() == '+')
        exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    const int count = static_cast<int>(digits.size());
    std::string out = sign;
    // Three cases by where the point falls. Past the last digit, zeros fill up: "15" with exponent
    // 3 gives "1500.0". Among the digits, "15" with exponent 0 gives "1.5". Before them, "25" with
    // exponent -4 gets three zeros: "0.00025".
    if (exponent >= count - 1) {
        out += digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0') + ".0";
    } else if (exponent >= 0) {
        out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

// Debug form of a string: quoted, with quotes, backslashes and controls escaped.
std::string quoted(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // The unsigned type matters: as negative chars, the bytes of multi-byte UTF-8 characters would
    // pass the c < 0x20 test and be escaped instead of copied.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\0': out.append("\\0"); break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out.append("\\u{");
                if (c >= 0x10)
                    out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
                out.push_back('}');
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string_view expectation_text(Expected expected)
{
    for (const auto& entry : kExpectations) {
        if (entry.kind == expected)
            return entry.text;
    }
    return {};
}

// "unit value", "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string describe_value(const nlohmann::json& value)
{
    using Kind = nlohmann::json::value_t;
    switch (value.type()) {
    case Kind::null: return "unit value";
    case Kind::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Kind::number_integer: return "integer `" + decimal(value.get<std::int64_t>()) + "`";
    // Kept apart from the signed case, since a value above the int64 maximum would turn negative
    // if read as one.
    case Kind::number_unsigned: return "integer `" + decimal(value.get<std::uint64_t>()) + "`";
    case Kind::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
    case Kind::string: return "string " + quoted(value.get_ref<const std::string&>());
    case Kind::array: return "sequence";
    case Kind::binary: return "byte array";
    case Kind::object:
    case Kind::discarded: break;
    }
    return "map";
}

}  // namespace

std::string invalid_type(const nlohmann::json& found, Expected expected)
{
    return "invalid type: " + describe_value(found) + ", expected " +
           std::string(expectation_text(expected));
}

std::string invalid_integer_value(std::int64_t found, Expected expected)
{
    return "invalid value: integer `" + decimal(found) + "`, expected " +
           std::string(expectation_text(expected));
}

std::string invalid_integer_value(std::uint64_t found, Expected expected)
{
    return "invalid value: integer `" + decimal(found) + "`, expected " +
           std::string(expectation_text(expected));
}

// Takes the expectation as free text instead of an Expected kind, so the caller words it, for
// instance with a count.
std::string invalid_length(std::size_t length, std::string_view expected)
{
    return "invalid length " + decimal(length) + ", expected " + std::string(expected);
}

}  // namespace mirvane
