#pragma once

#include <string>
#include <string_view>

namespace mirvane::platform {

// The wide form of a path for the Win32 file calls. A path too long for them
// (MAX_PATH, less room for a file name below a folder) is given in its
// "\\?\" form, which they take up to about 32,767 characters; shorter paths
// are passed as they are, so that nothing changes in their meaning.
std::wstring win32_path(std::string_view path);

}  // namespace mirvane::platform
