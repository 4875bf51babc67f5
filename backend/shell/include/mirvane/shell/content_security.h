#pragma once

// The Content-Security-Policy header of a served page.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mirvane/shell/embedded_frontend.h"

namespace mirvane::shell {

// Placeholders in a page that the shell replaces with fresh nonces.
inline constexpr std::string_view kScriptNoncePlaceholder = "__MIRVANE_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__MIRVANE_STYLE_NONCE__";

struct PolicyAnswer {
    std::string page_text;  // the page with its nonce placeholders replaced
    std::string header;
};

using NonceSource = std::function<std::uint64_t()>;

PolicyAnswer compose_policy(std::string_view configured_policy, std::string page_text,
                            const std::vector<CspDigest>& digests, const NonceSource& next_nonce);

}  // namespace mirvane::shell
