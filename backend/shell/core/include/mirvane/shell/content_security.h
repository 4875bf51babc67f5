#pragma once

// The Content-Security-Policy header of a served page.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mirvane/shell/embedded_frontend.h"

namespace mirvane::shell {

struct PolicyAnswer {
    std::string page_text;  // the page with its nonce placeholders replaced
    std::string header;
};

using NonceSource = std::function<std::uint64_t()>;

// The configured policy with the page's digests, and a fresh nonce for each
// "__MIRVANE_SCRIPT_NONCE__" and "__MIRVANE_STYLE_NONCE__" in the page.
PolicyAnswer compose_policy(std::string_view configured_policy, std::string page_text,
                            const std::vector<CspDigest>& digests, const NonceSource& next_nonce);

}  // namespace mirvane::shell
