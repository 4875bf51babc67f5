#pragma once

#include <filesystem>
#include <string>

#include "platform/utf16_windows.h"

namespace mirvane::test {

// Paths cross the system's interface as UTF-16, as the store's own do.
inline std::filesystem::path native_path(const std::string& path)
{
    return std::filesystem::path(platform::utf16_from_wtf8(path));
}
inline std::string utf8_path(const std::filesystem::path& path) { return platform::wtf8_from_utf16(path.native()); }

}  // namespace mirvane::test
