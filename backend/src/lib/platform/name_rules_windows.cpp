#include "platform.h"

namespace mirvane::platform {

// In a file name a ":" names a stream of another file: a memo titled "a:b"
// would go into a stream of "<date>_a" and never be listed. A NUL would end
// the name early.
std::string_view title_reserved_characters() { return std::string_view("\0:", 2); }

}  // namespace mirvane::platform
