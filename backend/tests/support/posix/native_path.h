#pragma once

#include <filesystem>
#include <string>

namespace mirvane::test {

// Paths are their bytes.
inline std::filesystem::path native_path(const std::string& path) { return std::filesystem::path(path); }
inline std::string utf8_path(const std::filesystem::path& path) { return path.string(); }

}  // namespace mirvane::test
