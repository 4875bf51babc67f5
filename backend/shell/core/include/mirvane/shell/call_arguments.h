#pragma once

// Reading the JSON text in which the page's script sends a call's arguments.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mirvane::shell {

// The value of the text, or nothing when it is no JSON. The page's
// JSON.stringify writes an unpaired UTF-16 surrogate as an escape ("\ud800")
// that UTF-8 cannot hold; each becomes U+FFFD and the rest is kept as written.
std::optional<nlohmann::json> parse_call_arguments(std::string_view json_text);

}  // namespace mirvane::shell
