#pragma once

// Every call into the operating system goes through this seam, so that the
// store's logic is the same on each platform. Paths are std::string in the
// platform's own byte form (raw bytes on POSIX); a name from a folder walk is
// given back unchanged when the entry is opened.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace mirvane::platform {

// One entry of a folder walk, valid until the next call of next().
struct DirEntry {
    std::string_view name;         // UTF-8, invalid sequences as U+FFFD
    std::string_view native_name;  // the name as the file system spells it
    bool plain_file = false;       // the entry's own type, links not followed
};

class DirWalk {
public:
    // Fails when the folder is missing, is no folder, cannot be read or is "".
    static Result<DirWalk> open(const std::string& folder);

    DirWalk(DirWalk&&) noexcept;
    DirWalk& operator=(DirWalk&&) noexcept;
    ~DirWalk();

    // The next entry, never "." or ".."; nothing at the end. A failure to
    // deliver an entry ends the walk quietly.
    const DirEntry* next();

    struct State;

private:
    explicit DirWalk(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// The folder joined with one name, with the platform's separator.
std::string join_path(std::string_view folder, std::string_view name);

// Whether the path's attributes can be read, links followed.
bool path_exists(const std::string& path);

// Refusals that have no system message of their own.
inline constexpr const char* kOddFileText = "not a regular file (a pipe, socket or device)";
inline constexpr const char* kForeignLinkText =
    "not following a symbolic link that another user owns in a folder that others can write";
// A path with a NUL would silently name another file in the system's interface.
inline constexpr const char* kNulInPathText = "file name contained an unexpected NUL byte";

inline bool has_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// When the entry was last written, links followed, in the platform's own
// ticks (for comparing only); nothing when its attributes cannot be read.
std::optional<std::int64_t> modified_time(const std::string& folder, std::string_view name);

// The files below are named by their folder and a name directly inside it,
// and every call stays in that folder: a link is followed only in place, and
// in a folder that other users can write, not at all when another user owns it.

// The whole text of a regular file; "stream did not contain valid UTF-8" when
// it is not UTF-8. A pipe, socket or device is refused before it is opened, so
// a read never blocks or runs on without end.
Result<std::string> read_text_file(const std::string& folder, std::string_view name);

// Whether the name leads to a pipe, socket or device rather than to a file or
// folder (links followed), for the commands that pass such entries over.
bool is_odd_file(const std::string& folder, std::string_view name);

// Replaces the file's whole content. A file the user may not write is refused
// before anything is written. Where the new file can take the old one's place
// unnoticed (a file of the user's own, one name, mode and group kept), a
// temporary file beside it is written, flushed and renamed over it, so that a
// crash leaves the old or the new bytes; otherwise (a link, a second name,
// another owner, a folder the user cannot write) the bytes go into the
// existing file itself.
Result<void> replace_file(const std::string& folder, std::string_view name, std::string_view bytes);

// The name replace_file tries first for its temporary file, and the further
// names it tries when an entry there cannot be removed (attempt 1 and up, each
// with a random part).
std::string temporary_name_for(std::string_view name, unsigned attempt = 0);
std::string temporary_path_for(const std::string& path);

// Creates the folder with every missing folder above it.
Result<void> create_folders(const std::string& path);

// The last component of the path.
std::string base_name(const std::string& path);

// The folder above the path, or "" when the path has none.
std::string parent_folder(const std::string& path);

// Names that the file system takes for a device rather than a file in the
// folder, whatever their extension (none on POSIX).
bool is_device_name(std::string_view name);

// Characters that a memo title may not hold because the file system would
// read them as something else than part of the name (NUL everywhere; on
// Windows also the stream colon).
std::string_view title_reserved_characters();

// The per-user settings folder for the application identifier, or "unknown path".
Result<std::string> settings_folder(std::string_view identifier);

// The local calendar date as "%Y-%m-%d", in the system's time zone.
std::string local_date_today();

}  // namespace mirvane::platform
