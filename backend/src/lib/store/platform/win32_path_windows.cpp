#include "win32_path_windows.h"

#include <windows.h>

#include "utf16_windows.h"

namespace mirvane::platform {

std::wstring win32_path(std::string_view path)
{
    std::wstring wide = utf16_from_wtf8(path);
    constexpr std::size_t kLimit = MAX_PATH - 12;  // what CreateDirectoryW takes
    if (wide.size() < kLimit || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
        return wide;
    // The "\\?\" form is taken literally: separators, "." and ".." must be
    // resolved first, as the system does for short paths.
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return wide;
    full.resize(length);
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace mirvane::platform
