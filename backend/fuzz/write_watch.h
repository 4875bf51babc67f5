#pragma once

// Watches the calls that change the file system: while a watch is armed, a
// change (or an attempt at one) of an entry outside the allowed folders
// aborts with the path. Where a link leads is not the entry's place: what a
// write through a link changes, the caller checks itself. The calls are wrapped at link time (-Wl,--wrap), so only the objects
// linked into the target are watched, and libFuzzer's own files never are.

#include <string>
#include <vector>

namespace mirvane::fuzz {

// Folders given by their real paths, without a final "/".
void allow_changes_under(std::vector<std::string> folders);

class WriteWatch {
public:
    WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;
    ~WriteWatch();
};

}  // namespace mirvane::fuzz
