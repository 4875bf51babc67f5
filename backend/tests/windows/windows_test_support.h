#pragma once

// Helpers of the Windows tests beside the shared ones: the wine check, and
// the results of the system's calls.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "result.h"
#include "test_support.h"

namespace mirvane::test {

// Wine says so through ntdll; Windows itself has no such export. Asking
// for Windows instead would take every unknown system for wine.
inline bool running_under_wine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline bool exists(const std::string& path) { return GetFileAttributesW(native_path(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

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
