/*
 * Turns a request URL into the decompressed bytes of one embedded file. request_path cuts the URL
 * down to its path; lookup_asset normalises that path, forms four keys from it and returns the
 * first entry that is found and decodes. The key it returns names the entry that answered, which
 * may differ from the path asked for. The table is only read here, and its entries must be sorted
 * by key.
 */
#include "mirvane/shell/asset_table.h"

#include <algorithm>

#include "mirvane/shell/brotli_stream.h"
#include "utf8.h"

namespace mirvane::shell {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Escapes are joined as bytes and converted once at the end, because one character can span
// several escapes, as in "%C3%A9". A "%" without two hex digits after it stays as it is, and the
// result is not decoded again: "%2541" gives "%41".
std::string percent_decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex_value(text[i + 1]);
            int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return utf8::to_text_lossy(bytes);
}

// "/" and "\" both separate folders; "." and empty components go, ".." stays
// (and so matches no entry).
std::string key_of(std::string_view path)
{
    std::string key;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
        }
        start = end + 1;
    }
    return key.empty() ? std::string("/") : key;
}

// Binary search, so the assets must be in ascending key order; otherwise entries that exist can be
// missed. The pointer leads into the frontend's own table.
const AssetEntry* find_entry(const EmbeddedFrontend& frontend, std::string_view key)
{
    auto it = std::lower_bound(frontend.assets.begin(), frontend.assets.end(), key,
                               [](const AssetEntry& entry, std::string_view k) { return entry.key < k; });
    if (it == frontend.assets.end() || it->key != key)
        return nullptr;
    return &*it;
}

}  // namespace

std::string request_path(std::string_view url)
{
    url = url.substr(0, url.find_first_of("?#"));
    if (url.size() > kAssetOrigin.size() && url.starts_with(kAssetOrigin))
        return std::string(url.substr(kAssetOrigin.size()));
    return {};
}

std::string normalised_path(std::string_view path)
{
    if (path.ends_with('/'))
        path.remove_suffix(1);
    std::string decoded = percent_decode(path);
    if (decoded.empty())
        return "index.html";
    if (decoded.front() == '/')
        decoded.erase(0, 1);
    return decoded;
}

Result<Asset> lookup_asset(const EmbeddedFrontend& frontend, std::string_view path)
{
    std::string normal = normalised_path(path);
    // "about" is tried as "/about", "/about.html", "/about/index.html" and last "/index.html", so
    // an unknown path gets the start page. The error is reached only when that one is missing or
    // corrupt too.
    const std::string candidates[] = {key_of(normal), key_of(normal + ".html"),
                                      key_of(normal + "/index.html"), "/index.html"};
    for (const std::string& key : candidates) {
        const AssetEntry* entry = find_entry(frontend, key);
        if (!entry)
            continue;
        auto decoded = decode_brotli(entry->stream);
        if (!decoded)
            continue;  // a corrupt stream counts as missing
        return Asset{key, std::move(decoded.value())};
    }
    return Error{"asset not found: " + normal};
}

std::vector<CspDigest> digests_for_page(const EmbeddedFrontend& frontend, std::string_view key)
{
    std::vector<CspDigest> digests = frontend.script_digests;
    if (auto it = frontend.page_digests.find(key); it != frontend.page_digests.end())
        digests.insert(digests.end(), it->second.begin(), it->second.end());
    return digests;
}

}  // namespace mirvane::shell
