#include "mirvane/shell/opener_scope.h"

namespace mirvane::shell {

// An address opens when an allow entry's "url" pattern matches it and no deny entry does.
bool url_in_scope(const GlobalScope* scope, std::string_view url)
{
    if (!scope)
        return false;
    auto matches = [&](const std::vector<nlohmann::json>& entries) {
        for (const nlohmann::json& entry : entries)
            if (entry.is_object() && entry.contains("url") && entry["url"].is_string() &&
                glob_match(entry["url"].get<std::string>(), url))
                return true;
        return false;
    };
    return !matches(scope->deny) && matches(scope->allow);
}

// C0 controls and DEL are single bytes; the C1 controls U+0080-U+009F are
// 0xC2 followed by 0x80-0x9F in UTF-8.
bool holds_control_character(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
        if (c < 0x20 || c == 0x7F || (c == 0xC2 && next >= 0x80 && next <= 0x9F))
            return true;
    }
    return false;
}

}  // namespace mirvane::shell
