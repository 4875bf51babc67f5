#pragma once

// A real temporary folder and plain file helpers, by UTF-8 path on every
// platform (native_path.h, chosen in CMake, converts).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "native_path.h"

namespace mirvane::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        for (;;) {
            m_path = fs::temp_directory_path() / ("mirvane-test-" + std::to_string(random()));
            if (fs::create_directory(m_path))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    std::string str() const { return utf8_path(m_path); }
    std::string operator/(const std::string& name) const { return utf8_path(m_path / native_path(name)); }

private:
    fs::path m_path;
};

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(native_path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(native_path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace mirvane::test
