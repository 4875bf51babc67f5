/*
 * Turns a Win32 error code into one line of text by asking the system for its message, trimming
 * the end and appending the number.
 */
#include "os_error_windows.h"

#include <windows.h>

#include "utf16_windows.h"

namespace mirvane::platform {

std::string os_error_text(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its address in buffer, so
    // LocalFree must release it below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
    // arguments are passed.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message;
    if (length > 0 && buffer) {
        std::wstring_view text(buffer, length);
        // System messages end with a line break.
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
            text.remove_suffix(1);
        message = utf8_from_utf16_lossy(text);
    }
    if (buffer)
        LocalFree(buffer);
    if (message.empty())
        message = "Unknown error";
    return message + " (os error " + std::to_string(code) + ")";
}

}  // namespace mirvane::platform
