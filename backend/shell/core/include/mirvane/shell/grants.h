#pragma once

// The capability grants resolved at build time, and the check of each call
// of the page against them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirvane::shell {

enum class Origin { Local, Remote };

struct AllowEntry {
    Origin origin = Origin::Local;
    std::vector<std::string> window_patterns;
    std::vector<std::string> webview_patterns;
};

struct GlobalScope {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};

struct Grants {
    std::map<std::string, std::vector<AllowEntry>, std::less<>> allow_list;
    std::map<std::string, std::vector<AllowEntry>, std::less<>> deny_list;
    std::map<std::string, GlobalScope, std::less<>> global_scopes;
    bool own_grants = false;
};

// Where a call of the page comes from.
struct CallSource {
    std::string window_label;
    std::string webview_label;
    Origin origin = Origin::Remote;
};

// Passes always: the bridge's own channel fetch.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__channel__|fetch";

enum class Route { Service, Router, Refused };

struct Verdict {
    Route route;
    std::string rejection;  // JSON text of the refusal, when refused
};

bool glob_match(std::string_view pattern, std::string_view text);

Verdict check_call(const Grants& grants, std::string_view command, const CallSource& source);

}  // namespace mirvane::shell
