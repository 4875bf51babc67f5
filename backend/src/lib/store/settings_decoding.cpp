#include "settings_decoding.h"

#include <charconv>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "reader_messages.h"
#include "settings_fields.h"

namespace mirvane {

using nlohmann::json;

namespace {

// The reader counts the record's own container as the first level.
constexpr int kNestingLimit = 128;

std::string duplicate_field(std::size_t index)
{
    return "duplicate field `" + std::string(settings_fields()[index].name) + "`";
}

// Builds the value as the library's own reader does, through the library's
// SAX interface, and adds the checks that the library does not make.
class StrictReader {
public:
    explicit StrictReader(json& result) : m_root(result) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(v); }
    bool binary(json::binary_t& v) { return put(std::move(v)); }

    bool start_object(std::size_t)
    {
        if (m_depth == 0)
            m_top_is_object = true;
        return enter() && open(json::value_t::object);
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return enter() && open(json::value_t::array); }
    bool end_array() { return close(); }

    bool key(json::string_t& k)
    {
        if (m_depth == 1 && m_top_is_object) {
            if (auto index = settings_field_index(k)) {
                if (m_seen[*index]) {
                    m_failure = duplicate_field(*index);
                    return false;
                }
                m_seen[*index] = true;
            }
        }
        // A repeated key takes the later value, as the library's reader does.
        m_slot = &(*m_open.back())[k];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const json::exception& e)
    {
        m_failure = e.what();
        return false;
    }

    const std::string& failure() const { return m_failure; }

private:
    bool enter()
    {
        if (++m_depth >= kNestingLimit) {
            m_failure = "recursion limit exceeded";
            return false;
        }
        return true;
    }

    // Places a value at the top, in the open array, or under the last key.
    template <typename Value>
    json* place(Value&& value)
    {
        if (m_open.empty()) {
            m_root = json(std::forward<Value>(value));
            return &m_root;
        }
        json& container = *m_open.back();
        if (container.is_array())
            return &container.emplace_back(std::forward<Value>(value));
        *m_slot = json(std::forward<Value>(value));
        return m_slot;
    }

    template <typename Value>
    bool put(Value&& value)
    {
        place(std::forward<Value>(value));
        return true;
    }

    bool open(json::value_t kind)
    {
        m_open.push_back(place(kind));
        return true;
    }

    bool close()
    {
        --m_depth;
        m_open.pop_back();
        return true;
    }

    json& m_root;
    std::vector<json*> m_open;  // the arrays and objects not yet closed
    json* m_slot = nullptr;     // the value of the last key
    std::vector<bool> m_seen = std::vector<bool>(settings_fields().size());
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

Result<AppSettings> app_settings_from_value(const json& value)
{
    AppSettings settings = default_settings();
    const auto fields = settings_fields();
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto index = settings_field_index(it.key());
            if (!index)
                continue;
            MIRVANE_TRY(decoded, fields[*index].decode(it.value(), settings));
        }
        return settings;
    }
    if (value.is_array()) {
        std::size_t count = std::min(value.size(), fields.size());
        for (std::size_t i = 0; i < count; ++i) {
            MIRVANE_TRY(decoded, fields[i].decode(value[i], settings));
        }
        if (value.size() > fields.size())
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
