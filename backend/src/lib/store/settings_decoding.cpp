#include "settings_decoding.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "reader_messages.h"

namespace mirvane {

using nlohmann::json;

namespace {

constexpr std::array<std::string_view, app_settings_field_count> field_names = {
    "save_path",     "save_paths",           "active_path_index",
    "extension",     "font_family",          "font_size",
    "show_invisible_chars", "theme",         "language",
    "invisible_color_light", "invisible_color_dark", "invisible_opacity",
    "auto_copy_mode",
};

// The reader counts the record's own container as the first level.
constexpr int nesting_limit = 128;

Result<void> decode_text(const json& value, std::string& field)
{
    if (!value.is_string())
        return error(invalid_type(value, Expected::String));
    field = value.get_ref<const std::string&>();
    return {};
}

Result<void> decode_optional_text(const json& value, std::optional<std::string>& field)
{
    if (value.is_null()) {
        field.reset();
        return {};
    }
    if (!value.is_string())
        return error(invalid_type(value, Expected::String));
    field = value.get_ref<const std::string&>();
    return {};
}

Result<void> decode_text_list(const json& value, std::vector<std::string>& field)
{
    if (!value.is_array())
        return error(invalid_type(value, Expected::Sequence));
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
    constexpr std::uint64_t max = std::numeric_limits<Unsigned>::max();
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > max)
            return error(invalid_integer_value(number, expected));
        field = static_cast<Unsigned>(number);
        return {};
    }
    if (value.is_number_integer()) {
        // Built in code rather than parsed, a non-negative number may be signed.
        auto number = value.get<std::int64_t>();
        if (number < 0 || static_cast<std::uint64_t>(number) > max)
            return error(invalid_integer_value(number, expected));
        field = static_cast<Unsigned>(number);
        return {};
    }
    return error(invalid_type(value, expected));
}

Result<void> decode_boolean(const json& value, bool& field)
{
    if (!value.is_boolean())
        return error(invalid_type(value, Expected::Boolean));
    field = value.get<bool>();
    return {};
}

Result<void> decode_field(int index, const json& value, AppSettings& s)
{
    switch (index) {
    case 0: return decode_optional_text(value, s.save_path);
    case 1: return decode_text_list(value, s.save_paths);
    case 2: return decode_unsigned(value, s.active_path_index, Expected::U64);
    case 3: return decode_text(value, s.extension);
    case 4: return decode_text(value, s.font_family);
    case 5: return decode_unsigned(value, s.font_size, Expected::U32);
    case 6: return decode_boolean(value, s.show_invisible_chars);
    case 7: return decode_text(value, s.theme);
    case 8: return decode_text(value, s.language);
    case 9: return decode_text(value, s.invisible_color_light);
    case 10: return decode_text(value, s.invisible_color_dark);
    case 11: return decode_text(value, s.invisible_opacity);
    default: return decode_text(value, s.auto_copy_mode);
    }
}

std::string duplicate_field(int index)
{
    return "duplicate field `" + std::string(field_names[static_cast<std::size_t>(index)]) + "`";
}

// Builds the value like the library's own reader, and adds the checks that
// the library does not make.
class StrictReader {
public:
    explicit StrictReader(json& result) : m_dom(result, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(json::string_t& v) { return m_dom.string(v); }
    bool binary(json::binary_t& v) { return m_dom.binary(v); }

    bool start_object(std::size_t n)
    {
        if (m_depth == 0)
            m_top_is_object = true;
        return enter() && m_dom.start_object(n);
    }
    bool end_object()
    {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return enter() && m_dom.start_array(n); }
    bool end_array()
    {
        --m_depth;
        return m_dom.end_array();
    }

    bool key(json::string_t& k)
    {
        if (m_depth == 1 && m_top_is_object) {
            if (auto index = app_settings_field_index(k)) {
                if (m_seen[static_cast<std::size_t>(*index)]) {
                    m_failure = duplicate_field(*index);
                    return false;
                }
                m_seen[static_cast<std::size_t>(*index)] = true;
            }
        }
        return m_dom.key(k);
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e)
    {
        m_failure = e.what();
        return m_dom.parse_error(position, token, e);
    }

    const std::string& failure() const { return m_failure; }

private:
    bool enter()
    {
        if (++m_depth >= nesting_limit) {
            m_failure = "recursion limit exceeded";
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    std::array<bool, app_settings_field_count> m_seen{};
    std::string m_failure;
    int m_depth = 0;
    bool m_top_is_object = false;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the JSON number that starts at `from`, or `from` when none does.
std::size_t number_end(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return from;
    if (i + 1 < text.size() && text[i] == '.' && is_digit(text[i + 1])) {
        ++i;
        digits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            i = mark;
    }
    return i;
}

// Whether a number that no double can hold is too large rather than too
// small: its first significant digit's place plus the exponent.
bool is_too_large(std::string_view number)
{
    if (number.starts_with('-'))
        number.remove_prefix(1);
    std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        bool negative = digits.starts_with('-');
        if (negative || digits.starts_with('+'))
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000);
        if (negative)
            exponent = -exponent;
    }
    std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    long long place = first < point ? static_cast<long long>(point - first)
                                    : -static_cast<long long>(first - point - 1);
    return place + exponent > 0;
}

// The JSON reader fails a whole text on a number that no double can hold
// ("number overflow"), wherever it stands. Inside the record such a number
// can only be the value of an ignored key, where its size does not matter,
// or of a field, which refuses every number with a fraction or exponent and
// every number beyond its width anyway; so it is read as the largest double
// of its sign. Gives nothing when the text holds no such number.
std::optional<std::string> with_huge_numbers_capped(std::string_view text)
{
    std::optional<std::string> capped;
    std::size_t copied = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            continue;
        }
        if (c == '}' || c == ']') {
            --depth;
            continue;
        }
        if (c != '-' && !is_digit(c))
            continue;
        std::size_t end = number_end(text, i);
        if (end == i)
            continue;
        std::string_view number = text.substr(i, end - i);
        double value;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // At the top there is no record for it to be part of: the text fails either way.
        if (depth > 0 && ec == std::errc::result_out_of_range && is_too_large(number)) {
            if (!capped)
                capped.emplace();
            capped->append(text.substr(copied, i - copied));
            capped->append(number.starts_with('-') ? "-1.7976931348623157e308" : "1.7976931348623157e308");
            copied = end;
        }
        i = end - 1;
    }
    if (capped)
        capped->append(text.substr(copied));
    return capped;
}

}  // namespace

std::optional<int> app_settings_field_index(std::string_view key)
{
    for (std::size_t i = 0; i < field_names.size(); ++i) {
        if (field_names[i] == key)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

Result<AppSettings> app_settings_from_value(const json& value)
{
    AppSettings settings = default_settings();
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto index = app_settings_field_index(it.key());
            if (!index)
                continue;
            MIRVANE_TRY(decoded, decode_field(*index, it.value(), settings));
        }
        return settings;
    }
    if (value.is_array()) {
        std::size_t count = std::min<std::size_t>(value.size(), app_settings_field_count);
        for (std::size_t i = 0; i < count; ++i) {
            MIRVANE_TRY(decoded, decode_field(static_cast<int>(i), value[i], settings));
        }
        if (value.size() > app_settings_field_count)
            return error(invalid_length(value.size(), "fewer elements in array"));
        return settings;
    }
    return error(invalid_type(value, Expected::AppSettingsStruct));
}

Result<AppSettings> app_settings_from_json_text(std::string_view text)
{
    // The library would skip a byte order mark; the file's format has none.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        return error("expected value at line 1 column 1");

    auto capped = with_huge_numbers_capped(text);
    if (capped)
        text = *capped;

    json value;
    StrictReader reader(value);
    bool parsed = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json,
                                  true, false);
    if (!parsed)
        return error(reader.failure().empty() ? std::string("invalid JSON") : reader.failure());
    if (!value.is_object() && !value.is_array())
        return error(invalid_type(value, Expected::AppSettingsStruct));
    return app_settings_from_value(value);
}

}  // namespace mirvane
