// A test build: WebKitWebDriver may start the program and drive its view.

#include "gtk_shell.h"

namespace mirvane::shell::platform {

bool automation_allowed()
{
    return true;
}

// Has to run before a session starts, since the application info and the view are supplied from
// the "automation-started" signal.
void allow_automation(WebKitWebContext* context, WebKitWebView* view, const AppConfig& config)
{
    webkit_web_context_set_automation_allowed(context, TRUE);
    struct Info {
        WebKitWebView* view;
        std::string name;
    };
    // Owned by the signal connection, whose destroy function deletes it. The view is a bare
    // pointer and must outlive the connection.
    auto* info = new Info{view, config.product_name};
    g_signal_connect_data(context, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
        auto* info = static_cast<Info*>(data);
        WebKitApplicationInfo* app = webkit_application_info_new();
        webkit_application_info_set_name(app, info->name.c_str());
        webkit_automation_session_set_application_info(session, app);
        webkit_application_info_unref(app);
        // Hands the driver the view that already exists instead of opening another one, so the
        // tests act on the program's own page.
        g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer view) {
            return static_cast<WebKitWebView*>(view);
        }), info->view);
    }), info, [](gpointer data, GClosure*) { delete static_cast<Info*>(data); }, GConnectFlags(0));
}

}  // namespace mirvane::shell::platform
