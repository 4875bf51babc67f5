/*
 * Ties each AppSettings member to its JSON key and to a pair of functions that write it as text
 * and read it back. The table kFields holds the pairs, and the member's C++ type picks the encode
 * and decode overload, so a new member of a known type needs just one row. Callers walk the table
 * through settings_fields() or turn a key into an index into it with settings_field_index().
 * Nothing here changes after start-up.
 */
#include "settings_fields.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_text.h"
#include "reader_messages.h"

namespace mirvane {

using nlohmann::json;

namespace {

// How each kind of member is written.

void encode(std::string& out, const std::string& text) { append_json_string(out, text); }

void encode(std::string& out, const std::optional<std::string>& text)
{
    if (text)
        append_json_string(out, *text);
    else
        out.append("null");
}

void encode(std::string& out, const std::vector<std::string>& texts) { append_json_string_array(out, texts); }

void encode(std::string& out, std::uint64_t number)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars always has room
    // and its error code needs no check. It writes no terminating null, hence the append by range.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// The widening picks the 64-bit overload; passing the number as it is would make this function
// call itself.
void encode(std::string& out, std::uint32_t number) { encode(out, std::uint64_t{number}); }

void encode(std::string& out, bool flag) { out.append(flag ? "true" : "false"); }

// How each kind of member is read, with the reader's messages.

Result<void> decode(const json& value, std::string& field)
{
    // The kind is checked before the assignment, so a refused value leaves the field as it was.
    if (!value.is_string())
        return error(invalid_type(value, Expected::String));
    field = value.get_ref<const std::string&>();
    return {};
}

Result<void> decode(const json& value, std::optional<std::string>& field)
{
    // An explicit null clears the field, while a missing key never gets here and keeps the
    // default.
    if (value.is_null()) {
        field.reset();
        return {};
    }
    if (!value.is_string())
        return error(invalid_type(value, Expected::String));
    field = value.get_ref<const std::string&>();
    return {};
}

Result<void> decode(const json& value, std::vector<std::string>& field)
{
    if (!value.is_array())
        return error(invalid_type(value, Expected::Sequence));
    // Collected apart and moved in at the end: for ["a", 5] the error names the 5 and the field
    // keeps its old list.
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const auto& element : value) {
        if (!element.is_string())
            return error(invalid_type(element, Expected::String));
        texts.push_back(element.get_ref<const std::string&>());
    }
    field = std::move(texts);
    return {};
}

template <typename Unsigned>
Result<void> decode_unsigned(const json& value, Unsigned& field, Expected expected)
{
    constexpr std::uint64_t kMax = std::numeric_limits<Unsigned>::max();
    // Must come before the is_number_integer test, which also holds for unsigned numbers: a value
    // above the signed maximum would then be read as negative. For a 32-bit field 4294967296 is
    // refused here; for a 64-bit field the range test can't fail.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > kMax)
            return error(invalid_integer_value(number, expected));
        field = static_cast<Unsigned>(number);
        return {};
    }
    if (value.is_number_integer()) {
        // Built in code rather than parsed, a non-negative number may be signed.
        auto number = value.get<std::int64_t>();
        // The sign is tested first, because -1 cast to unsigned would become a huge number.
        if (number < 0 || static_cast<std::uint64_t>(number) > kMax)
            return error(invalid_integer_value(number, expected));
        field = static_cast<Unsigned>(number);
        return {};
    }
    // Numbers with a fraction or exponent end here too, so 16.0 is refused as a wrong type.
    return error(invalid_type(value, expected));
}

Result<void> decode(const json& value, std::uint64_t& field) { return decode_unsigned(value, field, Expected::U64); }
Result<void> decode(const json& value, std::uint32_t& field) { return decode_unsigned(value, field, Expected::U32); }

Result<void> decode(const json& value, bool& field)
{
    if (!value.is_boolean())
        return error(invalid_type(value, Expected::Boolean));
    field = value.get<bool>();
    return {};
}

// The lambdas capture nothing, since the member is a template argument, and so convert to the
// plain function pointers of SettingsField.
template <auto Member>
constexpr SettingsField field(std::string_view name)
{
    return {name, [](std::string& out, const AppSettings& settings) { encode(out, settings.*Member); },
            [](const json& value, AppSettings& settings) { return decode(value, settings.*Member); }};
}

// The row order is part of the format: moving a row changes which field a positional array's
// element lands in.
constexpr SettingsField kFields[] = {
    field<&AppSettings::save_path>("save_path"),
    field<&AppSettings::save_paths>("save_paths"),
    field<&AppSettings::active_path_index>("active_path_index"),
    field<&AppSettings::extension>("extension"),
    field<&AppSettings::font_family>("font_family"),
    field<&AppSettings::font_size>("font_size"),
    field<&AppSettings::show_invisible_chars>("show_invisible_chars"),
    field<&AppSettings::theme>("theme"),
    field<&AppSettings::language>("language"),
    field<&AppSettings::invisible_color_light>("invisible_color_light"),
    field<&AppSettings::invisible_color_dark>("invisible_color_dark"),
    field<&AppSettings::invisible_opacity>("invisible_opacity"),
    field<&AppSettings::auto_copy_mode>("auto_copy_mode"),
};

}  // namespace

std::span<const SettingsField> settings_fields()
{
    return kFields;
}

std::optional<std::size_t> settings_field_index(std::string_view key)
{
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (kFields[i].name == key)
            return i;
    }
    return std::nullopt;
}

}  // namespace mirvane
