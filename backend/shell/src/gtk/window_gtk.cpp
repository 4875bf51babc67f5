// The window "main": builds the GTK window and its one WebKit web view from the
// configuration, sets up each room of the window on them and runs the loop.

#include <glib-unix.h>

#include <csignal>

#include "mirvane/shell/asset_table.h"
#include "platform.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

// Set by run_windows and cleared when the window is destroyed, so that no dialog is given a dead
// parent.
GtkWindow* g_main_window = nullptr;

GdkPixbuf* icon_pixbuf(const WindowIcon& icon)
{
    // A 32 by 32 icon needs exactly 4096 bytes, four for each pixel. An empty icon of size 0 by 0
    // passes the size test, so the width test is what turns it away.
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.width <= 0)
        return nullptr;
    // The bytes are not copied: the pixbuf reads straight from icon.rgba, which therefore has to
    // outlive it.
    GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                  icon.width * 4);
    g_bytes_unref(bytes);
    return pixbuf;
}

}  // namespace

GtkWindow* main_window()
{
    return g_main_window;
}

Result<void> run_windows(const AppContext& context, Dispatcher& dispatcher,
                         const std::vector<std::string>& page_scripts)
{
    if (!gtk_init_check(nullptr, nullptr))
        return Error{"GTK could not be initialised (no display?)"};
    g_set_application_name(context.config.product_name.c_str());
    apply_desktop_color_scheme();

    // Every handler below gets the address of this local, so it has to stay alive until the loop
    // has ended and the signal sources are gone. front() needs at least one configured window.
    Shell shell;
    shell.context = &context;
    shell.dispatcher = &dispatcher;
    shell.config = &context.config.windows.front();
    const WindowConfig& config = *shell.config;

    // Mapping the window before the web context exists shows it sooner.
    shell.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_main_window = GTK_WINDOW(shell.window);
    gtk_window_set_title(GTK_WINDOW(shell.window), config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(shell.window), static_cast<int>(config.width),
                                static_cast<int>(config.height));
    gtk_window_set_resizable(GTK_WINDOW(shell.window), config.resizable);
    gtk_window_set_decorated(GTK_WINDOW(shell.window), config.decorations);
    if (GdkPixbuf* icon = icon_pixbuf(context.icon)) {
        gtk_window_set_icon(GTK_WINDOW(shell.window), icon);
        g_object_unref(icon);
    }
    // Returning TRUE keeps GTK from destroying the window at once, and begin_close then decides
    // when it goes. Once closed is set, FALSE lets the default handling proceed.
    g_signal_connect(shell.window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
        auto* s = static_cast<Shell*>(data);
        if (s->closed)
            return FALSE;
        begin_close(s);
        return TRUE;
    }), &shell);
    // Setting closed here makes late close requests and answers return early, and gtk_main_quit
    // lets the gtk_main call below return.
    g_signal_connect(shell.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        auto* s = static_cast<Shell*>(data);
        s->closed = true;
        g_main_window = nullptr;
        gtk_main_quit();
    }), &shell);
    if (config.visible)
        gtk_widget_show(shell.window);

    WebKitWebContext* web_context = webkit_web_context_new();
    serve_assets(web_context, &shell);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    for (const std::string& script : page_scripts) {
        // These run in the main frame only, before the page's own scripts, so what they define is
        // there when the page starts.
        WebKitUserScript* user_script = webkit_user_script_new(
            script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
            nullptr, nullptr);
        webkit_user_content_manager_add_script(content, user_script);
        webkit_user_script_unref(user_script);
    }
    connect_command_bridge(content, &shell);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

    // The context, the content manager and the automation flag can only be given while the view is
    // being constructed, which is why they are prepared first and passed to g_object_new.
    shell.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                              "user-content-manager", content, "settings", settings,
                                              "is-controlled-by-automation", automation_allowed(), nullptr));
    // The view keeps its own references to the settings and the content manager.
    g_object_unref(settings);
    g_object_unref(content);
    if (automation_allowed())
        allow_automation(web_context, shell.view, context.config);
    // Has to be connected before the load below, since the rule lets the app's page through by
    // seeing that first navigation.
    apply_navigation_rule(shell.view, &shell);
    g_signal_connect(shell.view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
        begin_close(static_cast<Shell*>(data));
    }), &shell);
    // The container takes over the view's floating reference, so the view goes with the window and
    // needs no unref here.
    gtk_container_add(GTK_CONTAINER(shell.window), GTK_WIDGET(shell.view));
    gtk_widget_show(GTK_WIDGET(shell.view));

    std::vector<guint> signal_sources;
    // GLib runs the callback from the main loop, not inside the signal handler, so on_end_signal
    // may call GTK freely.
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT})
        signal_sources.push_back(g_unix_signal_add(signal_number, on_end_signal, &shell));

    // The slash matters: is_local accepts an address only if one follows the origin directly.
    std::string url = std::string(kAssetOrigin) + "/" + config.url;
    webkit_web_view_load_uri(shell.view, url.c_str());
    gtk_main();
    // on_end_signal keeps its source installed, so each one is removed here, before the Shell it
    // points to goes out of scope.
    for (guint source : signal_sources)
        g_source_remove(source);
    g_object_unref(web_context);
    return {};
}

}  // namespace mirvane::shell::platform
