// A release build: no WebDriver may drive the program.

#include "gtk_shell.h"

namespace mirvane::shell::platform {

bool automation_allowed()
{
    return false;
}

void allow_automation(WebKitWebContext*, WebKitWebView*, const AppConfig&) {}

}  // namespace mirvane::shell::platform
