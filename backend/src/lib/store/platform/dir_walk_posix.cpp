/*
 * Lists a folder through readdir, handing out one entry per call of next(). The heap-held State
 * owns the stream and the single entry that is refilled each time, so a returned pointer and its
 * views serve only until the following call or the end of the walk.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "os_error_posix.h"
#include "platform.h"
#include "utf8.h"

namespace mirvane::platform {

struct DirWalk::State {
    DIR* dir = nullptr;
    DirEntry entry;
    std::string lossy_name;

    ~State()
    {
        if (dir)
            closedir(dir);
    }
};

DirWalk::DirWalk(std::unique_ptr<State> state) : m_state(std::move(state)) {}
DirWalk::DirWalk(DirWalk&&) noexcept = default;
DirWalk& DirWalk::operator=(DirWalk&&) noexcept = default;
DirWalk::~DirWalk() = default;

Result<DirWalk> DirWalk::open(const std::string& folder)
{
    if (folder.empty())
        return os_error(ENOENT);
    if (has_nul(folder))
        return error(kNulInPathText);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return os_error(errno);
    auto state = std::make_unique<State>();
    state->dir = dir;
    return DirWalk(std::move(state));
}

const DirEntry* DirWalk::next()
{
    State& s = *m_state;
    while (s.dir) {
        errno = 0;
        const dirent* raw = readdir(s.dir);
        if (!raw) {
            // The end, or a failure to deliver: either way the walk is over.
            closedir(s.dir);
            // Null makes later calls return nullptr and keeps the destructor from closing the
            // stream twice.
            s.dir = nullptr;
            break;
        }
        const char* name = raw->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;

        std::string_view native(name, std::strlen(name));
        bool plain;
        if (raw->d_type != DT_UNKNOWN) {
            plain = raw->d_type == DT_REG;
        } else {
            // Some file systems report no type, so the entry itself is asked; a link is not
            // followed and thus never plain.
            struct stat st;
            plain = fstatat(dirfd(s.dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        s.entry.native_name = native;
        if (utf8::is_valid(native)) {
            s.entry.name = native;
        } else {
            // The member keeps the converted text alive for the view, while native_name retains
            // the exact bytes needed to open the file.
            s.lossy_name = utf8::to_text_lossy(native);
            s.entry.name = s.lossy_name;
        }
        s.entry.plain_file = plain;
        return &s.entry;
    }
    return nullptr;
}

}  // namespace mirvane::platform
