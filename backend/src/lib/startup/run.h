#pragma once

#include "mirvane/shell/app_context.h"
#include "result.h"

namespace mirvane {

// What the build generates for the program: the embedded page, and the
// application context built around it.
struct GeneratedParts {
    shell::EmbeddedFrontend (*frontend)();
    Result<shell::AppContext> (*context)(shell::EmbeddedFrontend frontend);
};

// Assembles the shell, builds the application context and runs the window
// until it closes. Returns only after a normal end; a failure ends the process.
void run(GeneratedParts generated);

}  // namespace mirvane
