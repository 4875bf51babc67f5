#pragma once

// The shell's dialog, file-system and opener services.

#include "mirvane/shell/builder.h"

namespace mirvane::shell {

Result<Service> dialog_service();
Result<Service> fs_service();
Result<Service> opener_service();

// Whether the opener's global scope lets this address go to the desktop.
bool url_in_scope(const GlobalScope* scope, std::string_view url);

}  // namespace mirvane::shell
