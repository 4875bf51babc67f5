#pragma once

// Helpers of the Windows tests: a real temporary folder, files by UTF-8
// name through the wide-character interface, and the wine check.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app_settings.h"
#include "platform/utf16_windows.h"
#include "result.h"

namespace mirvane::test {

namespace fs = std::filesystem;

// Wine says so through ntdll; Windows itself has no such export. Asking
// for Windows instead would take every unknown system for wine.
inline bool running_under_wine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline fs::path wide(const std::string& utf8) { return fs::path(platform::utf16_from_wtf8(utf8)); }
inline std::string narrow(const fs::path& path) { return platform::wtf8_from_utf16(path.native()); }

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
    std::string str() const { return narrow(m_path); }
    std::string operator/(const std::string& name) const { return narrow(m_path / wide(name)); }

private:
    fs::path m_path;
};

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(wide(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(wide(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline bool exists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Settings whose active folder is the given one.
inline AppSettings settings_for(const std::string& folder, std::string extension = ".txt")
{
    AppSettings settings = default_settings();
    settings.save_paths = {folder};
    settings.extension = std::move(extension);
    return settings;
}

// System messages differ between Windows versions and wine; the code does not.
template <typename T>
::testing::AssertionResult failed_with_os_error(const Result<T>& result, unsigned long code)
{
    if (result.ok())
        return ::testing::AssertionFailure() << "succeeded, expected os error " << code;
    const std::string suffix = " (os error " + std::to_string(code) + ")";
    const std::string& text = result.error_text();
    if (text.size() <= suffix.size() || !text.ends_with(suffix))
        return ::testing::AssertionFailure() << "failed with \"" << text << "\", expected os error " << code;
    return ::testing::AssertionSuccess();
}

}  // namespace mirvane::test
