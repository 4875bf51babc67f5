#include "mirvane/shell/grants.h"
#include "mirvane/shell/services.h"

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

}  // namespace mirvane::shell
