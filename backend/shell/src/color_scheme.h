#pragma once

#include <cstdint>
#include <optional>

namespace mirvane::shell {

// The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 (or no
// answer) states no preference.
inline std::optional<bool> prefers_dark(std::optional<std::uint32_t> color_scheme)
{
    if (color_scheme == 1u)
        return true;
    if (color_scheme == 2u)
        return false;
    return std::nullopt;
}

}  // namespace mirvane::shell
