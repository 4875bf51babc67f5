// The Windows program. Its window shell would host WebView2, whose runtime
// and SDK this build does not have, so the program says so and ends instead
// of pretending to start.
#include <windows.h>

#include <string_view>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    constexpr std::string_view kMessage =
        "error while running the application: this build has no web-view window shell, "
        "so Mirvane cannot run\n";
    // A graphical program has a standard error stream only when its starter gave it one.
    HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream && stream != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(stream, kMessage.data(), static_cast<DWORD>(kMessage.size()), &written, nullptr);
    }
    return 1;
}
