/*
 * Gathers plain data in one AppContext, with no checks of its own. The dispatcher reads the
 * identifier and the grants from it, and gives service commands pointers into the grants' global
 * scopes.
 */
#pragma once

// Everything the shell builds the program from, fixed at build time.

#include <cstdint>
#include <string>
#include <vector>

#include "mirvane/shell/embedded_frontend.h"
#include "mirvane/shell/grants.h"

namespace mirvane::shell {

struct WindowConfig {
    std::string label;
    std::string url;
    std::string title;
    // A window that sets no size or flags is 800 by 600 with all three flags on.
    double width = 800;
    double height = 600;
    bool resizable = true;
    bool decorations = true;
    bool visible = true;
};

struct AppConfig {
    std::string product_name;
    std::string identifier;
    std::vector<WindowConfig> windows;
    std::string csp;
};

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct AppContext {
    AppConfig config;
    EmbeddedFrontend frontend;
    WindowIcon icon;
    Grants grants;
};

}  // namespace mirvane::shell
