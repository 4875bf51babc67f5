#pragma once

// What the rooms of the main window share: the window's state, and what its
// construction sets up from each room (the asset scheme, the command bridge,
// the navigation rule and the close path).

#include <random>

#include "gtk_shell.h"
#include "mirvane/shell/dispatcher.h"

namespace mirvane::shell::platform {

struct Shell {
    const AppContext* context = nullptr;
    Dispatcher* dispatcher = nullptr;
    const WindowConfig* config = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    bool flushing = false;
    // A close the desktop session asks for (a signal) puts no question.
    bool may_ask = true;
    bool asking = false;
    bool closed = false;
    // The app's page is loaded once, at start; nothing loads after it.
    bool page_requested = false;
    guint flush_timeout = 0;
    std::mt19937_64 nonces{std::random_device{}()};
};

// Whether an address is a page of the app's own origin.
bool is_local(const char* uri);

// Serves the page and its assets from the embedded table under the app's own
// scheme, each page with its content-security policy.
void serve_assets(WebKitWebContext* web_context, Shell* shell);

// Carries the page's command calls to the dispatcher and their answers back.
void connect_command_bridge(WebKitUserContentManager* content, Shell* shell);

// Loads nothing but the app's page, once, and opens no new windows; links
// leave through the opener.
void apply_navigation_rule(WebKitWebView* view, Shell* shell);

// The close path: the page may store its pending work, and ask, first.
void begin_close(Shell* shell);
// For SIGTERM, SIGHUP and SIGINT; data is the Shell.
gboolean on_end_signal(gpointer shell);

}  // namespace mirvane::shell::platform
