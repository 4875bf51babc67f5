#include <windows.h>
#include <shlobj.h>

#include "platform.h"
#include "utf16_windows.h"

namespace mirvane::platform {

namespace {
// FOLDERID_RoamingAppData, spelt out so that no GUID library is needed.
constexpr GUID kRoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
}  // namespace

Result<std::string> settings_folder(std::string_view identifier)
{
    wchar_t* roaming = nullptr;
    HRESULT found = SHGetKnownFolderPath(kRoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming);
    std::string base;
    if (SUCCEEDED(found) && roaming)
        base = wtf8_from_utf16(roaming);
    // The folder is the caller's to free, also when the call fails.
    CoTaskMemFree(roaming);
    if (base.empty())
        return error("unknown path");
    return join_path(base, identifier);
}

}  // namespace mirvane::platform
