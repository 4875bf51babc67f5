#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "os_error_posix.h"
#include "platform.h"
#include "utf8.h"

namespace mirvane::platform {

namespace {

// Closes the descriptor when the scope ends, unless it was closed on purpose.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(-1); }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // close() reports late write errors (network file systems), so it counts.
    int close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

Result<void> write_all(int fd, std::string_view bytes)
{
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left < kChunk ? left : kChunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (written == 0)
            return os_error(ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

// Descriptors of memo and settings files never become a terminal of the
// process, and opening a pipe or device that slipped past the checks below
// returns at once instead of waiting for the other end.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The folder, opened once, so that every later call names an entry of this
// very folder, whatever happens to its path meanwhile.
struct Folder {
    Descriptor fd;
    struct stat st {};
};

Result<void> open_folder(const std::string& path, Folder& folder)
{
    folder.fd.reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.fd.valid())
        return os_error(errno);
    if (::fstat(folder.fd.get(), &folder.st) != 0)
        return os_error(errno);
    return {};
}

// What a name of the folder leads to.
struct Entry {
    struct stat st {};     // the entry's own attributes, a link's target's for a link
    bool exists = false;   // false also for a link whose target is missing
    bool link = false;
};

// Where other users can write, any of them may have planted the link to lead
// the user's save or read to a file of the user's elsewhere; like the
// kernel's protected_symlinks, only links of the user's own are followed.
bool may_follow(const Folder& folder, const struct stat& link)
{
    bool shared = folder.st.st_mode & (S_IWGRP | S_IWOTH);
    return !shared || link.st_uid == ::geteuid();
}

Result<void> look_up(const Folder& folder, const std::string& name, Entry& entry)
{
    if (::fstatat(folder.fd.get(), name.c_str(), &entry.st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return os_error(errno);
    }
    entry.exists = true;
    if (!S_ISLNK(entry.st.st_mode))
        return {};
    entry.link = true;
    if (!may_follow(folder, entry.st))
        return error(kForeignLinkText);
    if (::fstatat(folder.fd.get(), name.c_str(), &entry.st, 0) != 0) {
        if (errno != ENOENT)
            return os_error(errno);
        entry.exists = false;
    }
    return {};
}

// The folder, and what the name leads to in it.
Result<void> open_entry(const std::string& folder_path, const std::string& name, Folder& folder, Entry& entry)
{
    if (has_nul(folder_path) || has_nul(name))
        return error(kNulInPathText);
    MIRVANE_TRY(opened, open_folder(folder_path, folder));
    return look_up(folder, name, entry);
}

// Only regular files are read or written. A folder fails as the system
// would fail it; a pipe, socket or device is refused before it is opened.
Result<void> require_regular(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return os_error(EISDIR);
    return error(kOddFileText);
}

// Checked again on the open file: the entry may have been swapped meanwhile.
Result<void> require_regular(const Descriptor& fd, struct stat& st)
{
    if (::fstat(fd.get(), &st) != 0)
        return os_error(errno);
    return require_regular(st);
}

// The second way of writing: into the existing file itself, which keeps its
// inode, owner, group, mode and every other name. A crash mid-way can leave a
// mix of old and new bytes, so it is used only where a rename is not sound.
Result<void> write_in_place(const Folder& folder, const std::string& name, const Entry& entry,
                            std::string_view bytes)
{
    int flags = O_WRONLY | kOpenFlags;
    if (!entry.link)
        flags |= O_NOFOLLOW;
    if (!entry.exists)
        flags |= O_CREAT;  // a link whose target is missing: the target is created, as a plain write would
    Descriptor fd(::openat(folder.fd.get(), name.c_str(), flags, 0666));
    if (!fd.valid())
        return os_error(errno);
    struct stat st;
    MIRVANE_TRY(regular, require_regular(fd, st));
    MIRVANE_TRY(written, write_all(fd.get(), bytes));
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        return os_error(errno);
    if (::fsync(fd.get()) != 0)
        return os_error(errno);
    if (fd.close() != 0)
        return os_error(errno);
    return {};
}

// A new file can take the place of this one unnoticed only when it is the
// user's own and has no other name; the group is tried when the temporary
// file is made.
bool replaceable(const struct stat& st) { return st.st_nlink == 1 && st.st_uid == ::geteuid(); }

// Creates the temporary file, never opening an entry that is already there:
// a leftover (of a crash, or planted: a hard link, a link, a folder) is
// removed first, and one that cannot be removed gives way to another name.
// Gives the descriptor, or -errno.
int create_temporary(const Folder& folder, std::string_view name, mode_t mode, std::string& temporary)
{
    constexpr unsigned kAttempts = 8;
    int code = EEXIST;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = temporary_name_for(name, attempt);
        for (int tries = 0; tries < 2; ++tries) {
            int fd = ::openat(folder.fd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              mode);
            if (fd >= 0)
                return fd;
            code = errno;
            if (code != EEXIST)
                return -code;
            bool removed = ::unlinkat(folder.fd.get(), temporary.c_str(), 0) == 0 ||
                           ((errno == EISDIR || errno == EPERM) &&
                            ::unlinkat(folder.fd.get(), temporary.c_str(), AT_REMOVEDIR) == 0);
            if (!removed)
                break;
        }
    }
    return -code;
}

Result<void> sync_folder(const Folder& folder)
{
    // Some file systems cannot flush a folder at all; that is no failure.
    if (::fsync(folder.fd.get()) != 0 && errno != EINVAL)
        return os_error(errno);
    return {};
}

// The first way of writing: a temporary file beside the target, flushed and
// renamed over it, so that a crash leaves the old or the new bytes. Falls back
// to the second way where the folder cannot take a new file or the group
// cannot be kept.
Result<void> write_through_temporary(const Folder& folder, const std::string& name, const Entry& entry,
                                     std::string_view bytes)
{
    std::string temporary;
    // Until it has the target's mode, the temporary file is the user's alone.
    int created = create_temporary(folder, name, entry.exists ? 0600 : 0666, temporary);
    if (created < 0) {
        if (entry.exists && (created == -EACCES || created == -EPERM))
            return write_in_place(folder, name, entry, bytes);
        return os_error(-created);
    }
    Descriptor fd(created);
    auto discard = [&] {
        if (fd.valid())
            fd.close();
        ::unlinkat(folder.fd.get(), temporary.c_str(), 0);
    };
    auto fail = [&](int code) -> Result<void> {
        discard();
        return os_error(code);
    };

    if (entry.exists) {
        // Changing the group clears set-id bits, so the mode comes after it.
        if (::fchown(fd.get(), static_cast<uid_t>(-1), entry.st.st_gid) != 0) {
            int code = errno;
            discard();
            if (code == EPERM)
                return write_in_place(folder, name, entry, bytes);
            return os_error(code);
        }
        if (::fchmod(fd.get(), entry.st.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (auto written = write_all(fd.get(), bytes); !written) {
        discard();
        return written;
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::renameat(folder.fd.get(), temporary.c_str(), folder.fd.get(), name.c_str()) != 0)
        return fail(errno);
    return sync_folder(folder);
}

}  // namespace

std::string base_name(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder);
    if (!folder.empty() && folder.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

std::string parent_folder(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool path_exists(const std::string& path)
{
    struct stat st;
    return !has_nul(path) && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::int64_t> modified_time(const std::string& folder, std::string_view name)
{
    struct stat st;
    std::string path = join_path(folder, name);
    if (has_nul(path) || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool is_odd_file(const std::string& folder, std::string_view name)
{
    struct stat st;
    std::string path = join_path(folder, name);
    return !has_nul(path) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

Result<std::string> read_text_file(const std::string& folder_path, std::string_view name_text)
{
    std::string name(name_text);
    Folder folder;
    Entry entry;
    MIRVANE_TRY(found, open_entry(folder_path, name, folder, entry));
    if (!entry.exists)
        return os_error(ENOENT);
    MIRVANE_TRY(regular_entry, require_regular(entry.st));
    Descriptor fd(::openat(folder.fd.get(), name.c_str(), O_RDONLY | kOpenFlags | (entry.link ? 0 : O_NOFOLLOW)));
    if (!fd.valid())
        return os_error(errno);
    struct stat st;
    MIRVANE_TRY(regular_file, require_regular(fd, st));

    std::string bytes;
    std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    bytes.resize(expected + 1);  // one spare byte shows the end without another read
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (!utf8::is_valid(bytes))
        return error("stream did not contain valid UTF-8");
    return bytes;
}

Result<void> replace_file(const std::string& folder_path, std::string_view name_text, std::string_view bytes)
{
    std::string name(name_text);
    Folder folder;
    Entry entry;
    MIRVANE_TRY(found, open_entry(folder_path, name, folder, entry));
    if (entry.exists) {
        MIRVANE_TRY(regular, require_regular(entry.st));
        // The access rules decide, as for a plain write: a rename would
        // replace a read-only file without a word.
        if (::faccessat(folder.fd.get(), name.c_str(), W_OK, 0) != 0)
            return os_error(errno);
    }
    if (entry.link || (entry.exists && !replaceable(entry.st)))
        return write_in_place(folder, name, entry, bytes);
    return write_through_temporary(folder, name, entry, bytes);
}

Result<void> create_folders(const std::string& path)
{
    if (has_nul(path))
        return error(kNulInPathText);
    auto is_folder = [](const std::string& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (path.empty() || ::mkdir(path.c_str(), 0777) == 0)
        return {};
    int code = errno;
    if (code != ENOENT) {
        if (is_folder(path))
            return {};
        return os_error(code);
    }
    std::string parent = parent_folder(path);
    if (parent.empty() || parent == path)
        return error("failed to create whole tree");
    MIRVANE_TRY(made, create_folders(parent));
    if (::mkdir(path.c_str(), 0777) == 0 || is_folder(path))
        return {};
    return os_error(errno);
}

}  // namespace mirvane::platform
