#include <windows.h>

#include "entry_kind_windows.h"
#include "os_error_windows.h"
#include "platform.h"
#include "utf16_windows.h"
#include "win32_path_windows.h"

namespace mirvane::platform {

namespace {
// In UTF-8 the byte 0xED is never followed by 0xA0 or more; in WTF-8 that
// pair starts an unpaired surrogate.
bool has_unpaired_surrogate(std::string_view wtf8)
{
    for (std::size_t i = wtf8.find('\xED'); i != std::string_view::npos; i = wtf8.find('\xED', i + 1)) {
        if (i + 1 < wtf8.size() && static_cast<unsigned char>(wtf8[i + 1]) >= 0xA0)
            return true;
    }
    return false;
}
}  // namespace

struct DirWalk::State {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;  // data holds an entry not yet given
    DirEntry entry;
    std::string name;
    std::string native_name;

    ~State()
    {
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
    void close()
    {
        FindClose(find);
        find = INVALID_HANDLE_VALUE;
    }
};

DirWalk::DirWalk(std::unique_ptr<State> state) : m_state(std::move(state)) {}
DirWalk::DirWalk(DirWalk&&) noexcept = default;
DirWalk& DirWalk::operator=(DirWalk&&) noexcept = default;
DirWalk::~DirWalk() = default;

Result<DirWalk> DirWalk::open(const std::string& folder)
{
    if (folder.empty())
        return os_error(ERROR_PATH_NOT_FOUND);
    if (has_nul(folder))
        return error(kNulInPathText);
    std::wstring pattern = win32_path(join_path(folder, "*"));
    auto state = std::make_unique<State>();
    // The basic level leaves out the short 8.3 names, which are never used.
    state->find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state->data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state->find == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // A folder without even "." and ".." (a drive's root) is empty, not missing.
        if (code != ERROR_FILE_NOT_FOUND)
            return os_error(code);
    } else {
        state->pending = true;
    }
    return DirWalk(std::move(state));
}

const DirEntry* DirWalk::next()
{
    State& s = *m_state;
    while (s.find != INVALID_HANDLE_VALUE) {
        if (!s.pending) {
            if (!FindNextFileW(s.find, &s.data)) {
                // The end, or a failure to deliver: either way the walk is over.
                s.close();
                break;
            }
        }
        s.pending = false;
        const wchar_t* raw = s.data.cFileName;
        if (raw[0] == L'.' && (raw[1] == L'\0' || (raw[1] == L'.' && raw[2] == L'\0')))
            continue;

        std::wstring_view units(raw, wcsnlen(raw, MAX_PATH));
        s.native_name = wtf8_from_utf16(units);
        s.entry.native_name = s.native_name;
        if (has_unpaired_surrogate(s.native_name)) {
            s.name = utf8_from_utf16_lossy(units);
            s.entry.name = s.name;
        } else {
            s.entry.name = s.native_name;
        }
        s.entry.plain_file = is_plain_file_entry(s.data.dwFileAttributes, s.data.dwReserved0);
        return &s.entry;
    }
    return nullptr;
}

}  // namespace mirvane::platform
