#pragma once

// Every call into the operating system goes through this seam, so that the
// store's logic is the same on each platform. Paths are std::string in the
// platform's own byte form (raw bytes on POSIX); a name from a folder walk is
// given back unchanged when the entry is opened.

#include <memory>
#include <string>
#include <string_view>

#include "../result.h"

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

// The whole file; "stream did not contain valid UTF-8" when it is not UTF-8.
Result<std::string> read_text_file(const std::string& path);

// Replaces the file's whole content so that a crash leaves the old or the new
// bytes, never a mix: a temporary file beside it, written, flushed and renamed
// over it, then the folder flushed. An existing file keeps its permission
// bits; a link keeps being a link.
Result<void> replace_file(const std::string& path, std::string_view bytes);

// Name of the temporary file that replace_file uses for this target.
std::string temporary_path_for(const std::string& path);

// Creates the folder with every missing folder above it.
Result<void> create_folders(const std::string& path);

// The last component of the path.
std::string base_name(const std::string& path);

// The folder above the path, or "" when the path has none.
std::string parent_folder(const std::string& path);

// Characters that a memo title may not hold because the file system would
// read them as something else than part of the name (NUL everywhere; on
// Windows also the stream colon).
std::string_view title_reserved_characters();

// The per-user settings folder for the application identifier, or "unknown path".
Result<std::string> settings_folder(std::string_view identifier);

// The local calendar date as "%Y-%m-%d", in the system's time zone.
std::string local_date_today();

}  // namespace mirvane::platform
