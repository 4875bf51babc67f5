#pragma once

namespace mirvane {

// Assembles the shell, builds the application context and runs the window
// until it closes. Returns only after a normal end; a failure ends the process.
void run();

}  // namespace mirvane
