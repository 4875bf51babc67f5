#pragma once

// The shell's dialog, file-system and opener services.

#include "mirvane/shell/service.h"
#include "result.h"

namespace mirvane::shell {

Result<Service> dialog_service();
Result<Service> fs_service();
Result<Service> opener_service();

}  // namespace mirvane::shell
