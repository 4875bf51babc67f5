/*
 * Plain data types without behaviour, gathered into one AppContext. Builder::run takes it by value
 * and refuses an empty window list, and the dispatcher and the platform code then read from that
 * one object.
 */
#pragma once

// Everything the shell builds the program from, fixed at build time.

#include <array>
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
    double width = 800;
    double height = 600;
    bool create = true;
    bool resizable = true;
    bool decorations = true;
    bool visible = true;
};

struct AppConfig {
    // Also the name under which an automated build introduces itself to the WebDriver session.
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowConfig> windows;
    // When empty, pages are served without a Content-Security-Policy header and without nonce
    // replacement.
    std::string csp;
    std::string frontend_dist;
    std::string dev_url;
    std::vector<std::string> bundle_icons;
};

struct SemVer {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
};

struct PackageInfo {
    std::string name;
    SemVer version;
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
    PackageInfo package;
    Grants grants;
};

}  // namespace mirvane::shell
