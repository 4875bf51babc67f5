/*
 * Aborts the fuzz run when a file system call is about to change an entry outside the allowed
 * folders. The __wrap_ functions stand in for the C library's calls through the linker's --wrap
 * option; each passes its path to check and then hands the unchanged arguments to the __real_
 * function. check compares the resolved entry with the list set by allow_changes_under, and does
 * so just while a WriteWatch is alive. The list must therefore be filled before the first watch,
 * or the first change aborts.
 */
#include "write_watch.h"

#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace mirvane::fuzz {

namespace {

// Built on first use, so the list does not depend on the order in which static objects are
// initialised.
std::vector<std::string>& allowed()
{
    static std::vector<std::string> folders;
    return folders;
}

// One flag for the whole process, so watches do not nest: the end of an inner one disarms the
// outer one too.
bool g_armed = false;

// Anchors a relative path as the kernel would: at the working directory for AT_FDCWD, otherwise at
// the folder open as dirfd, whose path /proc/self/fd gives. When that base cannot be read, the
// text comes back as it was.
std::string absolute(int dirfd, const char* path)
{
    std::string_view text = path ? path : "";
    if (text.starts_with('/'))
        return std::string(text);
    char base[PATH_MAX] = {};
    if (dirfd == AT_FDCWD) {
        if (!::getcwd(base, sizeof base))
            return std::string(text);
    } else {
        std::string link = "/proc/self/fd/" + std::to_string(dirfd);
        // readlink writes no terminator; the byte held back leaves room for the one set below.
        ssize_t n = ::readlink(link.c_str(), base, sizeof base - 1);
        if (n < 0)
            return std::string(text);
        base[n] = '\0';
    }
    return std::string(base) + "/" + std::string(text);
}

// Resolves links in the whole path, the last part included, which is why entry_of passes it the
// parent alone. realpath allocates its result, so it is copied and freed here.
std::string real_or_empty(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string text = real;
    ::free(real);
    return text;
}

// The entry the call names: its folder resolved, the entry itself not. A
// write through a link of the user's own lands where the link leads, in
// place; that is the link's purpose, so the entry is what counts here.
std::string entry_of(std::string path)
{
    // A trailing slash would make the entry its own parent: "/r/memos/" becomes "/r/memos", with
    // parent "/r".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::size_t slash = path.rfind('/');
    // An entry directly under the root has its slash at 0, where the cut would leave an empty
    // parent.
    std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string real_parent = real_or_empty(parent);
    if (real_parent.empty())
        return path;  // the call fails: nothing there to change
    // The kept tail starts with the slash, so a root parent adds nothing: "/tmp" stays "/tmp" and
    // does not become "//tmp".
    return (real_parent == "/" ? "" : real_parent) + path.substr(slash);
}

// Runs before the real call, so a forbidden change is stopped before it happens, and even a call
// that would have failed aborts when its entry lies outside.
void check(int dirfd, const char* path, const char* call)
{
    if (!g_armed)
        return;
    g_armed = false;  // the checks below make calls of their own
    std::string lands = entry_of(absolute(dirfd, path));
    bool inside = false;
    // The slash keeps neighbours apart: with "/r/memos" allowed, "/r/memos/a.txt" is inside and
    // "/r/memos2" is not.
    for (const std::string& folder : allowed())
        inside = inside || lands == folder || lands.starts_with(folder + "/");
    if (!inside) {
        std::fprintf(stderr, "fuzz check failed: %s changes %s outside the folder (asked for %s)\n", call,
                     lands.c_str(), path ? path : "(null)");
        std::abort();
    }
    g_armed = true;
}

// Checks an open that may change the entry, and gives the mode argument that
// follows the flags when the call may create the file.
mode_t checked_open(int dirfd, const char* path, int flags, va_list args, const char* call)
{
    // O_TMPFILE shares a bit with O_DIRECTORY, so its bits are compared as a whole; a plain test
    // would take opening a folder for creating a file.
    bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    // The caller passes a mode only when the call may create, and reading an argument that was not
    // passed is undefined.
    mode_t mode = creates ? va_arg(args, mode_t) : 0;
    // O_RDONLY is zero and matches none of these flags, so plain reads go unchecked.
    if (creates || (flags & (O_WRONLY | O_RDWR | O_TRUNC | O_APPEND)))
        check(dirfd, path, call);
    return mode;
}

}  // namespace

// Replaces the earlier list. Folders are compared as text with resolved paths, so they must be
// absolute, free of links and without a trailing slash.
void allow_changes_under(std::vector<std::string> folders)
{
    allowed() = std::move(folders);
}

// Calls made outside a watch's lifetime pass unchecked, which lets a target lay out its folders
// and outside files first.
WriteWatch::WriteWatch() { g_armed = true; }
WriteWatch::~WriteWatch() { g_armed = false; }

}  // namespace mirvane::fuzz

using mirvane::fuzz::check;
using mirvane::fuzz::checked_open;

extern "C" {

// The linker binds these names to the C library's functions. Calling the plain name from a wrapper
// would lead back into the wrapper.
int __real_openat(int, const char*, int, ...);
int __real_creat(const char*, mode_t);
int __real_rename(const char*, const char*);
int __real_renameat(int, const char*, int, const char*);
int __real_renameat2(int, const char*, int, const char*, unsigned);
int __real_link(const char*, const char*);
int __real_linkat(int, const char*, int, const char*, int);
int __real_symlink(const char*, const char*);
int __real_symlinkat(const char*, int, const char*);
int __real_unlink(const char*);
int __real_unlinkat(int, const char*, int);
int __real_mkdir(const char*, mode_t);
int __real_mkdirat(int, const char*, mode_t);
int __real_rmdir(const char*);
int __real_mknod(const char*, mode_t, dev_t);
int __real_mknodat(int, const char*, mode_t, dev_t);
int __real_mkfifo(const char*, mode_t);
int __real_truncate(const char*, off_t);
int __real_chmod(const char*, mode_t);
int __real_fchmodat(int, const char*, mode_t, int);
int __real_chown(const char*, uid_t, gid_t);
int __real_lchown(const char*, uid_t, gid_t);
int __real_fchownat(int, const char*, uid_t, gid_t, int);

// All four open the same way; openat with AT_FDCWD is open.
int open_watched(int dirfd, const char* path, int flags, va_list args, const char* call)
{
    // checked_open runs while the arguments are evaluated, hence before the file is opened or
    // truncated.
    return __real_openat(dirfd, path, flags, checked_open(dirfd, path, flags, args, call));
}

// va_start works only in the function that has the "...", so each wrapper collects its own
// arguments. The parameters must be named path and flags, since the body uses those names.
#define MIRVANE_OPEN_WRAPPER(call, parameters, dirfd)                \
    int __wrap_##call parameters                                     \
    {                                                                \
        va_list args;                                                \
        va_start(args, flags);                                       \
        int fd = open_watched(dirfd, path, flags, args, #call);      \
        va_end(args);                                                \
        return fd;                                                   \
    }

MIRVANE_OPEN_WRAPPER(open, (const char* path, int flags, ...), AT_FDCWD)
MIRVANE_OPEN_WRAPPER(open64, (const char* path, int flags, ...), AT_FDCWD)
MIRVANE_OPEN_WRAPPER(openat, (int dirfd, const char* path, int flags, ...), dirfd)
MIRVANE_OPEN_WRAPPER(openat64, (int dirfd, const char* path, int flags, ...), dirfd)

int __wrap_creat(const char* path, mode_t mode)
{
    // creat creates or truncates, so it has no harmless form to let through.
    check(AT_FDCWD, path, "creat");
    return __real_creat(path, mode);
}

int __wrap_rename(const char* from, const char* to)
{
    // The old name disappears and the new one may replace an entry, so both must be inside; both
    // are checked before anything moves.
    check(AT_FDCWD, from, "rename");
    check(AT_FDCWD, to, "rename");
    return __real_rename(from, to);
}

int __wrap_renameat(int from_fd, const char* from, int to_fd, const char* to)
{
    check(from_fd, from, "renameat");
    check(to_fd, to, "renameat");
    return __real_renameat(from_fd, from, to_fd, to);
}

int __wrap_renameat2(int from_fd, const char* from, int to_fd, const char* to, unsigned flags)
{
    check(from_fd, from, "renameat2");
    check(to_fd, to, "renameat2");
    return __real_renameat2(from_fd, from, to_fd, to, flags);
}

int __wrap_link(const char* from, const char* to)
{
    // Only the new name is checked: the source keeps its name and bytes and may lie outside.
    check(AT_FDCWD, to, "link");
    return __real_link(from, to);
}

int __wrap_linkat(int from_fd, const char* from, int to_fd, const char* to, int flags)
{
    check(to_fd, to, "linkat");
    return __real_linkat(from_fd, from, to_fd, to, flags);
}

int __wrap_symlink(const char* target, const char* path)
{
    // The target is merely text stored in the link and need not exist, so it is not checked.
    check(AT_FDCWD, path, "symlink");
    return __real_symlink(target, path);
}

int __wrap_symlinkat(const char* target, int dirfd, const char* path)
{
    // dirfd anchors the link's own path, not the target.
    check(dirfd, path, "symlinkat");
    return __real_symlinkat(target, dirfd, path);
}

int __wrap_unlink(const char* path)
{
    // unlink removes a link itself rather than what it leads to, which matches entry_of leaving
    // the last part unresolved.
    check(AT_FDCWD, path, "unlink");
    return __real_unlink(path);
}

int __wrap_unlinkat(int dirfd, const char* path, int flags)
{
    // AT_REMOVEDIR makes this remove a folder; the check is the same either way.
    check(dirfd, path, "unlinkat");
    return __real_unlinkat(dirfd, path, flags);
}

int __wrap_mkdir(const char* path, mode_t mode)
{
    check(AT_FDCWD, path, "mkdir");
    return __real_mkdir(path, mode);
}

int __wrap_mkdirat(int dirfd, const char* path, mode_t mode)
{
    check(dirfd, path, "mkdirat");
    return __real_mkdirat(dirfd, path, mode);
}

int __wrap_rmdir(const char* path)
{
    check(AT_FDCWD, path, "rmdir");
    return __real_rmdir(path);
}

int __wrap_mknod(const char* path, mode_t mode, dev_t device)
{
    check(AT_FDCWD, path, "mknod");
    return __real_mknod(path, mode, device);
}

int __wrap_mknodat(int dirfd, const char* path, mode_t mode, dev_t device)
{
    check(dirfd, path, "mknodat");
    return __real_mknodat(dirfd, path, mode, device);
}

int __wrap_mkfifo(const char* path, mode_t mode)
{
    check(AT_FDCWD, path, "mkfifo");
    return __real_mkfifo(path, mode);
}

int __wrap_truncate(const char* path, off_t length)
{
    // truncate follows a link, yet the link's own place decides here, as for opens.
    check(AT_FDCWD, path, "truncate");
    return __real_truncate(path, length);
}

int __wrap_chmod(const char* path, mode_t mode)
{
    check(AT_FDCWD, path, "chmod");
    return __real_chmod(path, mode);
}

int __wrap_fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    check(dirfd, path, "fchmodat");
    return __real_fchmodat(dirfd, path, mode, flags);
}

int __wrap_chown(const char* path, uid_t owner, gid_t group)
{
    check(AT_FDCWD, path, "chown");
    return __real_chown(path, owner, group);
}

int __wrap_lchown(const char* path, uid_t owner, gid_t group)
{
    // lchown changes the link itself, the very entry that check looks at.
    check(AT_FDCWD, path, "lchown");
    return __real_lchown(path, owner, group);
}

int __wrap_fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags)
{
    // With AT_EMPTY_PATH and an empty path the call acts on dirfd itself: absolute gives
    // "/r/memos/", and entry_of strips the slash to name that folder.
    check(dirfd, path, "fchownat");
    return __real_fchownat(dirfd, path, owner, group, flags);
}

}  // extern "C"
