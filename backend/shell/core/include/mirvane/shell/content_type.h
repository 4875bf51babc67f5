#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mirvane::shell {

// Sniffs HTML and PNG from the bytes, else types by the requested path's extension.
std::string_view content_type(std::string_view requested_path, std::span<const std::uint8_t> bytes);

}  // namespace mirvane::shell
