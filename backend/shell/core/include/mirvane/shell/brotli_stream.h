#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace mirvane::shell {

// Decodes one whole Brotli stream through 4096-byte windows; a truncated or
// corrupt stream is an error.
Result<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> stream);

}  // namespace mirvane::shell
