#pragma once

// The page and its files, compiled into the program as Brotli streams, with the
// content-security digests of its scripts.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvane::shell {

struct AssetEntry {
    std::string_view key;                   // "/index.html", "/_app/version.json"
    std::span<const std::uint8_t> stream;   // one Brotli stream
};

enum class DigestKind { Script, Style };

struct CspDigest {
    DigestKind kind;
    std::string source;  // "'sha256-…'"
};

struct EmbeddedFrontend {
    std::vector<AssetEntry> assets;  // sorted by key
    std::vector<CspDigest> script_digests;
    std::map<std::string, std::vector<CspDigest>, std::less<>> page_digests;
};

}  // namespace mirvane::shell
