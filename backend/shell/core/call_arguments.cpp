#include "mirvane/shell/call_arguments.h"

#include <string>

namespace mirvane::shell {

namespace {

// The code unit of the "\uXXXX" escape at text[at], or -1 when there is none.
int escaped_unit(std::string_view text, std::size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool is_high(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A backslash only begins an escape inside a string, and every escape is
// read as a whole, so "\\ud800" (an escaped backslash) is left alone.
std::string without_lone_surrogates(std::string_view text)
{
    std::string out;
    std::size_t copied = 0;
    std::size_t i = text.find('\\');
    while (i != std::string_view::npos && i + 1 < text.size()) {
        int unit = escaped_unit(text, i);
        if (unit < 0) {
            i = text.find('\\', i + 2);
            continue;
        }
        if (is_high(unit) && is_low(escaped_unit(text, i + 6))) {
            i = text.find('\\', i + 12);
            continue;
        }
        if (is_high(unit) || is_low(unit)) {
            out.append(text.substr(copied, i - copied));
            out.append("\\ufffd");
            copied = i + 6;
        }
        i = text.find('\\', i + 6);
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::optional<nlohmann::json> parse_call_arguments(std::string_view json_text)
{
    nlohmann::json value = nlohmann::json::parse(without_lone_surrogates(json_text), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

}  // namespace mirvane::shell
