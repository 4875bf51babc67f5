// The baseline: a bare GTK + WebKitGTK window that serves the same page from
// the front-end folder through a custom scheme and answers the page's
// commands at once, with no shell, grants, compression or policy. It prints
// the monotonic time of its first answered command.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "acceleration_policy.h"

namespace {

std::string g_root;
bool g_answered = false;

constexpr const char* kBridge = R"js((() => {
  const handler = window.webkit.messageHandlers.bare;
  async function invoke(cmd, args = {}) {
    const answer = await handler.postMessage({ cmd, args: JSON.stringify(args) });
    const value = JSON.parse(answer.slice(1));
    if (answer[0] === '1') return value;
    throw value;
  }
  Object.defineProperty(window, 'mirvane', { value: Object.freeze({ invoke }) });
})();)js";

constexpr const char* kDefaults =
    R"({"save_path":null,"save_paths":[],"active_path_index":0,"extension":".txt","font_family":"MS Gothic",)"
    R"("font_size":16,"show_invisible_chars":true,"theme":"system","language":"ja","invisible_color_light":"#9ca3af",)"
    R"("invisible_color_dark":"#6b7280","invisible_opacity":"0.3","auto_copy_mode":"auto"})";

long long monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

const char* type_of(const std::string& path)
{
    auto ends = [&](const char* tail) { return g_str_has_suffix(path.c_str(), tail); };
    if (ends(".js"))
        return "text/javascript";
    if (ends(".css"))
        return "text/css";
    if (ends(".json"))
        return "application/json";
    if (ends(".png"))
        return "image/png";
    if (ends(".svg"))
        return "image/svg+xml";
    return "text/html";
}

void serve(WebKitURISchemeRequest* request, gpointer)
{
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path.empty() || path == "/")
        path = "/index.html";
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents((g_root + path).c_str(), &contents, &length, nullptr)) {
        path = "/index.html";
        g_file_get_contents((g_root + path).c_str(), &contents, &length, nullptr);
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
    webkit_uri_scheme_response_set_content_type(response, type_of(path));
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer)
{
    JSCValue* name = jsc_value_object_get_property(message, "cmd");
    char* text = jsc_value_to_string(name);
    std::string answer = std::string("1") + (g_strcmp0(text, "get_settings") == 0 ? kDefaults : "null");
    g_free(text);
    g_object_unref(name);
    JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), answer.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    if (!g_answered) {
        g_answered = true;
        std::printf("first-answer %lld\n", monotonic_ns());
        std::fflush(stdout);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <front-end folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show(window);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script = webkit_user_script_new(kBridge, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_command), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
    WebKitSettings* settings = webkit_settings_new();
    if (auto policy = bench_acceleration())
        webkit_settings_set_hardware_acceleration_policy(settings, *policy);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, "settings", settings, nullptr));
    g_object_unref(settings);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_main();
    return 0;
}
