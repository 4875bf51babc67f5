#pragma once

// Finds the page's files by request path, with the fallbacks to "index.html".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mirvane/shell/embedded_frontend.h"
#include "result.h"

namespace mirvane::shell {

// The origin of the shell's own asset scheme.
inline constexpr std::string_view kAssetOrigin = "mirvane://localhost";

struct Asset {
    std::string key;  // the entry that answered
    std::vector<std::uint8_t> bytes;
};

// The asset path of a request URL: what follows the scheme origin, without
// query or fragment; empty for any other URL.
std::string request_path(std::string_view url);

// The path as the lookup normalises it before forming keys ("" becomes
// "index.html", one leading "/" goes).
std::string normalised_path(std::string_view path);

Result<Asset> lookup_asset(const EmbeddedFrontend& frontend, std::string_view path);

// The table's script digests followed by the page's own inline-script digests.
std::vector<CspDigest> digests_for_page(const EmbeddedFrontend& frontend, std::string_view key);

}  // namespace mirvane::shell
