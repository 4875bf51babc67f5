#pragma once

// What the build generates for the program: the embedded front-end from the
// page's build output, and the application context from the configuration,
// the capability and the shell's permission manifests.

#include "mirvane/shell/app_context.h"
#include "mirvane/shell/embedded_frontend.h"
#include "result.h"

namespace mirvane {

shell::EmbeddedFrontend embedded_frontend();

shell::Grants generated_grants();

// Builds the context from the embedded front-end; every other value is a constant.
Result<shell::AppContext> generated_context(shell::EmbeddedFrontend frontend);

}  // namespace mirvane
