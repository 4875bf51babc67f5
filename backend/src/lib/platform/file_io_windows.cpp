/*
 * Reads, replaces and creates files and folders through the wide-character Windows API, and splits
 * and joins path strings. Before a system call a path is checked for a NUL and widened to UTF-16.
 * replace_file picks one of two routes: write_in_place for a file with several hard links or a
 * link without a target, else a temporary file renamed over the target. Both routes send their
 * bytes through write_all, and Handle closes whatever an early return leaves open. create_folders
 * climbs with parent_folder until a level can be made, then works back down.
 */
#include <windows.h>

#include <cstdint>
#include <string>

#include "../utf8.h"
#include "os_error_windows.h"
#include "platform.h"
#include "utf16_windows.h"

namespace mirvane::platform {

namespace {

// The system calls read a path up to its first NUL, so "a.txt\0b" would silently name "a.txt".
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::size_t last_separator(std::string_view path) { return path.find_last_of("\\/"); }

// Closes the handle when the scope ends, unless it was closed on purpose.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    HANDLE get() const { return m_handle; }
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, so that value also marks a
    // handle already closed.
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Closes early so that the caller sees a failure, which the destructor would drop. The member
    // is cleared first, so the destructor cannot close the same handle again. Call it only while
    // valid() holds.
    bool close()
    {
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens for attributes only, links followed; folders open too.
HANDLE open_for_attributes(const std::wstring& path)
{
    // The backup flag is what lets CreateFileW open a folder. Without FILE_FLAG_OPEN_REPARSE_POINT
    // a link is resolved, so the handle belongs to its target.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

Result<void> write_all(HANDLE file, std::string_view bytes)
{
    // WriteFile counts in a 32-bit DWORD, so larger texts go out in pieces: 2.5 GiB becomes writes
    // of 1, 1 and 0.5 GiB. A short write is fine too, since the loop advances by what was really
    // written.
    constexpr std::size_t chunk = std::size_t{1} << 30;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        DWORD wanted = static_cast<DWORD>(left < chunk ? left : chunk);
        if (!WriteFile(file, data, wanted, &written, nullptr))
            return os_error(GetLastError());
        // A success that wrote nothing would leave the remainder unchanged and the loop would
        // never end.
        if (written == 0)
            return os_error(ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
    return {};
}

// Where the entry cannot be replaced without breaking a link, the bytes go
// into the existing file itself.
Result<void> write_in_place(const std::wstring& path, std::string_view bytes)
{
    // OPEN_ALWAYS keeps the old bytes and creates the file when it is missing. Others may read
    // meanwhile, but not write.
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_error(GetLastError());
    if (auto written = write_all(file.get(), bytes); !written)
        return written;
    // The file is cut at the current position, just behind the new bytes: 4 bytes written over 10
    // leave a file of 4. The cut comes before the flush so that the new length is flushed as well.
    if (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get()))
        return os_error(GetLastError());
    if (!file.close())
        return os_error(GetLastError());
    return {};
}

// The path that a link leads to, or the path itself.
std::wstring final_path(HANDLE file, const std::wstring& path)
{
    // With no buffer the call returns the size including the terminator; the second call returns
    // the length without it. A path of 20 characters gives 21, then 20. A length not below the
    // size means the path grew in between, and the given path is used.
    DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0)
        return path;
    std::wstring resolved(size, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, resolved.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= size)
        return path;
    resolved.resize(length);
    return resolved;
}

bool is_folder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// "C:\memo\a.txt" gives "a.txt", a path without a separator comes back whole, and one that ends in
// a separator gives "".
std::string base_name(const std::string& path)
{
    auto separator = last_separator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder);
    // An empty folder adds no separator, because "\name" would point at the root of the current
    // drive instead of a relative file.
    if (!folder.empty() && !is_separator(folder.back()))
        path.push_back('\\');
    path.append(name);
    return path;
}

// "C:\memo\a.txt" gives "C:\memo" and "C:\a.txt" gives "C:\"; a bare "C:" would mean the current
// folder on that drive. A root is its own parent, which create_folders uses to stop climbing.
std::string parent_folder(const std::string& path)
{
    auto separator = last_separator(path);
    if (separator == std::string::npos)
        return "";
    // The root of a drive ("C:\") or of the current drive ("\") keeps its separator.
    if (separator == 0 || (separator == 2 && path[1] == ':'))
        return path.substr(0, separator + 1);
    return path.substr(0, separator);
}

bool path_exists(const std::string& path)
{
    if (has_nul(path) || path.empty())
        return false;
    std::wstring wide = utf16_from_wtf8(path);
    Handle file(open_for_attributes(wide));
    if (file.valid())
        return true;
    // A file held open without sharing (a page file) still exists.
    return GetLastError() == ERROR_SHARING_VIOLATION && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<std::string> read_text_file(const std::string& path)
{
    if (has_nul(path))
        return error(nul_in_path_text);
    Handle file(CreateFileW(utf16_from_wtf8(path).c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_error(GetLastError());

    std::string bytes;
    LARGE_INTEGER size{};
    // The size is only a first guess for the buffer. If it cannot be read or the file grows
    // meanwhile, the loop still reads to the real end.
    std::size_t expected = 0;
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        expected = static_cast<std::size_t>(size.QuadPart);
    bytes.resize(expected + 1);  // one spare byte shows the end without another read
    std::size_t filled = 0;
    constexpr std::size_t chunk = std::size_t{1} << 30;
    for (;;) {
        // There must be room before each read, since a request for 0 bytes also returns 0 and
        // would look like the end. A 5-byte file starts with 6 bytes of buffer and never grows it;
        // once 6 are filled, the buffer becomes 6 * 2 + 4096 = 4108.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        std::size_t room = bytes.size() - filled;
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(room < chunk ? room : chunk), &got,
                      nullptr))
            return os_error(GetLastError());
        if (got == 0)
            break;
        filled += got;
    }
    // Drops the unused tail, whose NUL bytes would pass the UTF-8 check and end up in the text.
    bytes.resize(filled);
    if (!utf8::is_valid(bytes))
        return error("stream did not contain valid UTF-8");
    return bytes;
}

Result<void> replace_file(const std::string& path, std::string_view bytes)
{
    if (has_nul(path))
        return error(nul_in_path_text);

    std::wstring target = utf16_from_wtf8(path);
    // These attributes describe the entry itself, so a link shows its reparse flag here, while
    // open_for_attributes reaches the target.
    DWORD attributes = GetFileAttributesW(target.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Handle existing(open_for_attributes(target));
        if (!existing.valid()) {
            // A link whose target is missing: writing through it creates the target.
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return write_in_place(target, bytes);
        } else {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // From here on the real file is the target: the temporary file lands beside it,
                // the rename leaves the link alone, and the attributes are read again because the
                // link has its own.
                target = final_path(existing.get(), target);
                attributes = GetFileAttributesW(target.c_str());
            }
            // A rename would give this name a new file and leave the other hard links with the old
            // content.
            BY_HANDLE_FILE_INFORMATION information;
            if (GetFileInformationByHandle(existing.get(), &information) && information.nNumberOfLinks > 1)
                return write_in_place(target, bytes);
        }
    }

    // Windows refuses to empty a read-only file; a rename over it would not.
    if (exists && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return os_error(ERROR_ACCESS_DENIED);

    const std::wstring temporary = utf16_from_wtf8(temporary_path_for(wtf8_from_utf16(target)));
    // A leftover of an earlier crash may carry attributes that the new file must not.
    DeleteFileW(temporary.c_str());
    // The rename brings the temporary file's attributes along, so hidden and system are set on it
    // at creation.
    DWORD kept = exists && attributes != INVALID_FILE_ATTRIBUTES
                     ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)
                     : 0;
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            kept ? kept : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_error(GetLastError());

    // The failure is built from GetLastError before this runs, so closing and deleting cannot
    // overwrite its code.
    auto fail = [&](Error failure) -> Result<void> {
        if (file.valid())
            file.close();
        DeleteFileW(temporary.c_str());
        return failure;
    };

    if (auto written = write_all(file.get(), bytes); !written)
        return fail(std::move(written).take_error());
    if (!FlushFileBuffers(file.get()))
        return fail(os_error(GetLastError()));
    // The file was opened without sharing, so the rename can only work once this handle is closed.
    if (!file.close())
        return fail(os_error(GetLastError()));
    // Write-through: the call returns once the new name is on the disk.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(os_error(GetLastError()));
    return {};
}

// Tries the deepest folder first and climbs only when the path above is missing. For "C:\a\b\c"
// with only "C:\a" present, c fails, b is made by the inner call, then c is tried again. An empty
// path counts as done.
Result<void> create_folders(const std::string& path)
{
    if (has_nul(path))
        return error(nul_in_path_text);
    if (path.empty())
        return {};
    std::wstring wide = utf16_from_wtf8(path);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return {};
    DWORD code = GetLastError();
    if (code != ERROR_PATH_NOT_FOUND) {
        // Also a drive's root, which cannot be created but is there.
        if (is_folder(wide))
            return {};
        return os_error(code);
    }
    std::string parent = parent_folder(path);
    // Nothing is left to climb to: a relative name has no parent and a root is its own, so
    // recursing would not end.
    if (parent.empty() || parent == path)
        return os_error(code);
    if (auto made = create_folders(parent); !made)
        return made;
    // Another process may have made the folder since the first try; that counts as success.
    if (CreateDirectoryW(wide.c_str(), nullptr) || is_folder(wide))
        return {};
    return os_error(GetLastError());
}

}  // namespace mirvane::platform
