// The asset scheme's lookup over the embedded page. The input up to a NUL is
// what follows the scheme's origin in a request URL: every such request finds
// an entry of the table (at worst "/index.html"), typed, and an HTML answer
// gets its policy. The rest of the input after a NUL is a stream standing for
// every entry of a second table: there the lookup succeeds exactly when the
// stream decodes, with the decoded bytes.
#include "fuzz_support.h"
#include "generated.h"
#include "mirvane/shell/asset_table.h"
#include "mirvane/shell/brotli_stream.h"
#include "mirvane/shell/content_security.h"
#include "mirvane/shell/content_type.h"
#include "utf8.h"

#include <algorithm>

using namespace mirvane;
using namespace mirvane::shell;

namespace {

const AppContext& context()
{
    static const AppContext built = generated_context(embedded_frontend()).value();
    return built;
}

bool in_table(const EmbeddedFrontend& frontend, std::string_view key)
{
    return std::any_of(frontend.assets.begin(), frontend.assets.end(),
                       [&](const AssetEntry& entry) { return entry.key == key; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = fuzz::text_of(data, size);
    std::size_t nul = input.find('\0');
    std::string_view tail = input.substr(0, nul);
    const EmbeddedFrontend& frontend = context().frontend;

    std::string path = request_path(std::string(kAssetOrigin) + std::string(tail));
    auto asset = lookup_asset(frontend, path);
    MIRVANE_FUZZ_CHECK(asset.ok(), asset.error_text());
    MIRVANE_FUZZ_CHECK(in_table(frontend, asset.value().key), asset.value().key);
    MIRVANE_FUZZ_CHECK(!content_type(normalised_path(path), asset.value().bytes).empty(), path);
    if (asset.value().key.ends_with(".html")) {
        const auto& bytes = asset.value().bytes;
        std::uint64_t nonce = 0;
        auto policy = compose_policy(context().config.csp, utf8::to_text_lossy(std::string(bytes.begin(), bytes.end())),
                                     digests_for_page(frontend, asset.value().key), [&] { return ++nonce; });
        MIRVANE_FUZZ_CHECK(policy.header.starts_with("default-src 'self'; script-src 'self' 'sha256-"),
                           policy.header);
    }
    if (nul == std::string_view::npos)
        return 0;
    std::string_view stream_text = input.substr(nul + 1);
    std::span<const std::uint8_t> stream(reinterpret_cast<const std::uint8_t*>(stream_text.data()),
                                         stream_text.size());
    EmbeddedFrontend corrupt;
    for (std::string_view key : {"/_app/x.js", "/index.html"})
        corrupt.assets.push_back({key, stream});
    auto found = lookup_asset(corrupt, path);
    auto decoded = decode_brotli(stream);
    MIRVANE_FUZZ_CHECK(found.ok() == decoded.ok(), found ? std::string("found") : found.error_text());
    if (found)
        MIRVANE_FUZZ_CHECK(found.value().bytes == decoded.value(), path);
    else
        MIRVANE_FUZZ_CHECK(found.error_text() == "asset not found: " + normalised_path(path), found.error_text());
    return 0;
}
