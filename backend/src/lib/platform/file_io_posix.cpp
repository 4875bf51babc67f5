/*
 * Reads, writes and names files through POSIX calls and hands their failures back as Result
 * errors. replace_file() normally writes the new bytes to a temporary file, flushes it, renames it
 * over the target and then flushes the folder, so a reader finds either the old or the new content
 * whole. Where a rename would break a link, it overwrites the existing file instead, without that
 * guarantee.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "../utf8.h"
#include "os_error_posix.h"
#include "platform.h"

namespace mirvane::platform {

namespace {

// c_str() is read up to the first NUL, so such a path would name another, shorter one.
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Closes the descriptor when the scope ends, unless it was closed on purpose.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // close() reports late write errors (network file systems), so it counts.
    int close()
    {
        int fd = m_fd;
        // Cleared first so that the destructor does not close the number again, which may by then
        // belong to another file.
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

Result<void> write_all(int fd, std::string_view bytes)
{
    constexpr std::size_t chunk = std::size_t{1} << 30;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped;
        // the chunk limits a request to 1 GiB.
        ssize_t written = ::write(fd, data, left < chunk ? left : chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        // No progress and no error could loop forever, so it is reported as a full disk.
        if (written == 0)
            return os_error(ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

// Where the folder's entries cannot be replaced without breaking a link, the
// bytes go into the existing file itself, which stays the same inode.
Result<void> write_in_place(const std::string& path, std::string_view bytes)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid())
        return os_error(errno);
    if (auto written = write_all(fd.get(), bytes); !written)
        return written;
    // The file is opened without O_TRUNC, so old bytes past the new end are cut here: 60 new bytes
    // over 100 old ones leave 40 to drop.
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        return os_error(errno);
    if (::fsync(fd.get()) != 0)
        return os_error(errno);
    if (fd.close() != 0)
        return os_error(errno);
    return {};
}

Result<void> sync_folder(const std::string& folder)
{
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return os_error(errno);
    // Some file systems cannot flush a folder at all; that is no failure.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return os_error(errno);
    return {};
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

// "a/b" gives "a", "/a" gives "/", and "a" gives an empty text, which replace_file() takes as the
// current folder.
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

Result<std::string> read_text_file(const std::string& path)
{
    if (has_nul(path))
        return error(nul_in_path_text);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return os_error(errno);

    std::string bytes;
    struct stat st;
    std::size_t expected = 0;
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = static_cast<std::size_t>(st.st_size);
    bytes.resize(expected + 1);  // one spare byte shows the end without another read
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the read, since a read of zero bytes returns 0 and would
        // look like the end. Without a known size it starts at 1 byte and grows to 4098.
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

Result<void> replace_file(const std::string& path, std::string_view bytes)
{
    if (has_nul(path))
        return error(nul_in_path_text);

    std::string target = path;
    struct stat st;
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return write_in_place(path, bytes);  // a dangling link: its target is created
        // From here on the link's target is replaced; a rename over path would put a plain file
        // where the link was.
        target = real;
        ::free(real);
        exists = ::lstat(target.c_str(), &st) == 0;
    }
    // A rename would give this name a new inode and leave the other hard links with the old
    // content.
    if (exists && S_ISREG(st.st_mode) && st.st_nlink > 1)
        return write_in_place(target, bytes);

    const std::string temporary = temporary_path_for(target);
    // O_TRUNC empties a file left at this name, and O_NOFOLLOW makes the open fail if a symbolic
    // link is there.
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid())
        return os_error(errno);

    auto fail = [&](int code) -> Result<void> {
        if (fd.valid())
            fd.close();
        ::unlink(temporary.c_str());
        return os_error(code);
    };

    // The new inode takes over the old file's permission bits, which the rename would otherwise
    // lose.
    if (exists && S_ISREG(st.st_mode) && ::fchmod(fd.get(), st.st_mode & 07777) != 0)
        return fail(errno);
    if (auto written = write_all(fd.get(), bytes); !written) {
        fd.close();
        ::unlink(temporary.c_str());
        return written;
    }
    // The bytes are flushed before the rename; otherwise a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);

    std::string folder = parent_folder(target);
    // An error from here comes after the rename, so path already leads to the new bytes.
    return sync_folder(folder.empty() ? std::string(".") : folder);
}

Result<void> create_folders(const std::string& path)
{
    if (has_nul(path))
        return error(nul_in_path_text);
    auto is_folder = [](const std::string& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (path.empty() || ::mkdir(path.c_str(), 0777) == 0)
        return {};
    // Kept in a variable because the stat() in is_folder() may overwrite errno.
    int code = errno;
    if (code != ENOENT) {
        if (is_folder(path))
            return {};
        return os_error(code);
    }
    std::string parent = parent_folder(path);
    if (parent.empty() || parent == path)
        return error("failed to create whole tree");
    // The recursion climbs until a parent exists or can be made. With "a" missing, "a/b/" first
    // makes "a", then "a/b"; the last mkdir then meets an existing folder, which is_folder()
    // accepts. The same check covers a folder made by another process in the meantime.
    if (auto made = create_folders(parent); !made)
        return made;
    if (::mkdir(path.c_str(), 0777) == 0 || is_folder(path))
        return {};
    return os_error(errno);
}

}  // namespace mirvane::platform
