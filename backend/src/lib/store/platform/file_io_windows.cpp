#include <windows.h>

#include <cstdint>
#include <string>

#include "entry_kind_windows.h"
#include "os_error_windows.h"
#include "platform.h"
#include "utf16_windows.h"
#include "utf8.h"
#include "win32_path_windows.h"

namespace mirvane::platform {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::size_t last_separator(std::string_view path) { return path.find_last_of("\\/"); }

// Closes the handle when the scope ends, unless it was closed on purpose.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(INVALID_HANDLE_VALUE); }
    void reset(HANDLE handle)
    {
        if (valid())
            CloseHandle(m_handle);
        m_handle = handle;
    }
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close()
    {
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens for attributes only, links followed; folders open too.
HANDLE open_for_attributes(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

Result<void> write_all(HANDLE file, std::string_view bytes)
{
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        DWORD wanted = static_cast<DWORD>(left < kChunk ? left : kChunk);
        if (!WriteFile(file, data, wanted, &written, nullptr))
            return os_error(GetLastError());
        if (written == 0)
            return os_error(ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
    return {};
}

// Writes into the file that the handle holds open from its start, and cuts
// it to the new length: the file keeps its identity, attributes, security
// and every other name. A crash mid-way can leave a mix of old and new bytes,
// so this is used only where a rename is not sound.
Result<void> write_into(Handle& file, std::string_view bytes)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN))
        return os_error(GetLastError());
    MIRVANE_TRY(written, write_all(file.get(), bytes));
    if (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get()))
        return os_error(GetLastError());
    if (!file.close())
        return os_error(GetLastError());
    return {};
}

// A symbolic link or junction, as opposed to a reparse point that is a file
// in its own right (a deduplicated or cloud file), which is replaced as any.
bool is_link(const std::wstring& path, DWORD attributes)
{
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    Handle entry(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!entry.valid() || !GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag))
        return true;  // unknown: writing in place is the safe way
    return !is_plain_file_entry(attributes, tag.ReparseTag);
}

bool name_is_taken(DWORD code, const std::wstring& path)
{
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ||
           (code == ERROR_ACCESS_DENIED && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
}

// Creates the temporary file, never opening an entry that is already there:
// a leftover (of a crash, or planted: a hard link, a link, a folder) is
// removed first, and one that cannot be removed gives way to another name.
Result<void> create_temporary(const std::string& folder, std::string_view name, DWORD attributes, Handle& file,
                              std::wstring& temporary)
{
    constexpr unsigned kAttempts = 8;
    DWORD code = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = win32_path(join_path(folder, temporary_name_for(name, attempt)));
        for (int tries = 0; tries < 2; ++tries) {
            file.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
            if (file.valid())
                return {};
            code = GetLastError();
            if (!name_is_taken(code, temporary))
                return os_error(code);
            if (!DeleteFileW(temporary.c_str()) && !RemoveDirectoryW(temporary.c_str()))
                break;
        }
    }
    return os_error(code);
}

// The crash-safe way: a temporary file beside the target, flushed and moved
// over it, so that a crash leaves the old or the new bytes.
Result<void> write_through_temporary(const std::string& folder, std::string_view name, const std::wstring& target,
                                     DWORD kept_attributes, std::string_view bytes)
{
    Handle file(INVALID_HANDLE_VALUE);
    std::wstring temporary;
    if (auto created = create_temporary(folder, name, kept_attributes ? kept_attributes : FILE_ATTRIBUTE_NORMAL, file,
                                        temporary);
        !created)
        return created;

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
    if (!file.close())
        return fail(os_error(GetLastError()));
    // Write-through: the call returns once the new name is on the disk.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(os_error(GetLastError()));
    return {};
}

bool is_folder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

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
    if (!folder.empty() && !is_separator(folder.back()))
        path.push_back('\\');
    path.append(name);
    return path;
}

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
    std::wstring wide = win32_path(path);
    Handle file(open_for_attributes(wide));
    if (file.valid())
        return true;
    // A file held open without sharing (a page file) still exists.
    return GetLastError() == ERROR_SHARING_VIOLATION && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder listing holds no pipes or sockets, and the device names are
// refused before any file call.
bool is_odd_file(const std::string&, std::string_view) { return false; }

std::optional<std::int64_t> modified_time(const std::string& folder, std::string_view name)
{
    std::string path = join_path(folder, name);
    if (has_nul(path) || path.empty())
        return std::nullopt;
    Handle file(open_for_attributes(win32_path(path)));
    FILETIME written;
    if (!file.valid() || !GetFileTime(file.get(), nullptr, nullptr, &written))
        return std::nullopt;
    return static_cast<std::int64_t>((std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime);
}

Result<std::string> read_text_file(const std::string& folder, std::string_view name)
{
    std::string path = join_path(folder, name);
    if (has_nul(path))
        return error(kNulInPathText);
    Handle file(CreateFileW(win32_path(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_error(GetLastError());
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return error(kOddFileText);

    std::string bytes;
    LARGE_INTEGER size{};
    std::size_t expected = 0;
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        expected = static_cast<std::size_t>(size.QuadPart);
    bytes.resize(expected + 1);  // one spare byte shows the end without another read
    std::size_t filled = 0;
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        std::size_t room = bytes.size() - filled;
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(room < kChunk ? room : kChunk), &got,
                      nullptr))
            return os_error(GetLastError());
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    if (!utf8::is_valid(bytes))
        return error("stream did not contain valid UTF-8");
    return bytes;
}

Result<void> replace_file(const std::string& folder, std::string_view name, std::string_view bytes)
{
    std::string path = join_path(folder, name);
    if (has_nul(path))
        return error(kNulInPathText);

    const std::wstring target = win32_path(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND)
            return os_error(code);
        return write_through_temporary(folder, name, target, 0, bytes);
    }
    // Windows refuses to write a folder or a read-only file; a rename over
    // them would not. (Wine running as root would open the latter.)
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return os_error(ERROR_ACCESS_DENIED);

    // Opening for writing is the rest of the access check (the file's
    // security), made before anything is written. It follows links.
    Handle existing(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    bool link = is_link(target, attributes);
    if (!existing.valid()) {
        DWORD code = GetLastError();
        if (link && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) {
            // A link whose target is missing: the target is created, as a plain write would.
            existing.reset(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!existing.valid())
                return os_error(GetLastError());
            return write_into(existing, bytes);
        }
        return os_error(code);
    }
    if (GetFileType(existing.get()) != FILE_TYPE_DISK)
        return error(kOddFileText);
    // Through a link, or into a file of several names, only in place: never
    // by a new file beside the link's target or instead of one of the names.
    BY_HANDLE_FILE_INFORMATION information;
    bool one_name = GetFileInformationByHandle(existing.get(), &information) && information.nNumberOfLinks == 1;
    if (link || !one_name)
        return write_into(existing, bytes);
    existing.close();
    return write_through_temporary(folder, name, target, attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                                   bytes);
}

Result<void> create_folders(const std::string& path)
{
    if (has_nul(path))
        return error(kNulInPathText);
    if (path.empty())
        return {};
    std::wstring wide = win32_path(path);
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
    if (parent.empty() || parent == path)
        return os_error(code);
    MIRVANE_TRY(made, create_folders(parent));
    if (CreateDirectoryW(wide.c_str(), nullptr) || is_folder(wide))
        return {};
    return os_error(GetLastError());
}

}  // namespace mirvane::platform
