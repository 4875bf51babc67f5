#pragma once

// What the GTK pieces of the shell share: the window that dialogs belong to,
// and the hooks chosen in CMake.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "mirvane/shell/app_context.h"

namespace mirvane::shell::platform {

// The main window, for the dialogs' parent; null before it exists.
GtkWindow* main_window();

// Lets WebKitWebDriver drive the view (a test build), or does nothing.
bool automation_allowed();
void allow_automation(WebKitWebContext* context, WebKitWebView* view, const AppConfig& config);

// Passes the desktop's colour-scheme preference into GTK, from which WebKit
// answers "(prefers-color-scheme: dark)".
void apply_desktop_color_scheme();

}  // namespace mirvane::shell::platform
