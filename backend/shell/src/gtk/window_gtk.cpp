// The window "main": a GTK window holding one WebKit web view that loads the
// page from the asset scheme and carries the page's command calls.

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <random>

#include "gtk_shell.h"
#include "mirvane/shell/asset_table.h"
#include "mirvane/shell/call_arguments.h"
#include "mirvane/shell/content_security.h"
#include "mirvane/shell/content_type.h"
#include "platform.h"
#include "utf8.h"

namespace mirvane::shell::platform {

namespace {

constexpr const char* kScheme = "mirvane";
constexpr const char* kHandlerName = "mirvane";
// How long a closing window waits for the page to store its pending work.
constexpr guint kCloseFlushMs = 3000;

GtkWindow* g_main_window = nullptr;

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
    guint flush_timeout = 0;
    std::mt19937_64 nonces{std::random_device{}()};
};

bool is_local(const char* uri)
{
    std::string_view text = uri ? uri : "";
    return text.size() > kAssetOrigin.size() && text.starts_with(kAssetOrigin) &&
           text[kAssetOrigin.size()] == '/';
}

// WebKit's reply to one call: "1" or "0", then the JSON text. It is sent once;
// a call nobody answered says so when the last holder lets go.
class Reply {
public:
    Reply(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_reply(webkit_script_message_reply_ref(reply)), m_context(JSC_CONTEXT(g_object_ref(context)))
    {
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply()
    {
        send("0\"the command gave no answer\"");
        webkit_script_message_reply_unref(m_reply);
        g_object_unref(m_context);
    }

    void send(std::string_view text)
    {
        if (m_answered)
            return;
        m_answered = true;
        GBytes* bytes = g_bytes_new(text.data(), text.size());
        JSCValue* value = jsc_value_new_string_from_bytes(m_context, bytes);
        webkit_script_message_reply_return_value(m_reply, value);
        g_object_unref(value);
        g_bytes_unref(bytes);
    }

    // For an exception caught on its way out of the call.
    void fail(const char* what) noexcept
    {
        try {
            send("0" + rejection_text(what));
        } catch (...) {
            send("0\"the command failed\"");
        }
    }

private:
    WebKitScriptMessageReply* m_reply;
    JSCContext* m_context;
    bool m_answered = false;
};

class ReplyChannel final : public AnswerChannel {
public:
    explicit ReplyChannel(std::shared_ptr<Reply> reply) : m_reply(std::move(reply)) {}
    void resolve(std::string json_text) override { m_reply->send("1" + json_text); }
    void reject(std::string json_text) override { m_reply->send("0" + json_text); }

private:
    std::shared_ptr<Reply> m_reply;
};

std::string property_text(JSCValue* object, const char* name, bool& present)
{
    JSCValue* value = jsc_value_object_get_property(object, name);
    present = jsc_value_is_string(value);
    std::string text;
    if (present) {
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        gsize size = 0;
        const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        text.assign(data ? data : "", size);
        g_bytes_unref(bytes);
    }
    g_object_unref(value);
    return text;
}

// The command name as the page wrote it. Read as bytes, the string would end
// at an unpaired surrogate ("load_file\ud800" would run "load_file"); its JSON
// form keeps every code unit, and the surrogate becomes U+FFFD.
std::optional<std::string> command_name(JSCValue* message)
{
    JSCValue* value = jsc_value_object_get_property(message, "cmd");
    std::optional<std::string> name;
    if (jsc_value_is_string(value)) {
        char* json = jsc_value_to_json(value, 0);
        if (auto parsed = parse_call_arguments(json ? json : ""); parsed && parsed->is_string())
            name = parsed->get<std::string>();
        g_free(json);
    }
    g_object_unref(value);
    return name;
}

void take_command(Shell* shell, JSCValue* message, std::unique_ptr<AnswerChannel> answer)
{
    if (!jsc_value_is_object(message)) {
        answer->reject(rejection_text("a command call must be an object"));
        return;
    }
    std::optional<std::string> name = command_name(message);
    bool has_args = false;
    std::string args = property_text(message, "args", has_args);
    if (!name) {
        answer->reject(rejection_text("a command call must name its command"));
        return;
    }

    // Raw bytes arrive as Base64 text: script messages carry typed arrays as plain objects.
    bool has_bytes = false;
    std::string bytes = property_text(message, "bytes", has_bytes);
    Payload payload;
    if (has_bytes) {
        gsize length = 0;
        guchar* decoded = g_base64_decode(bytes.c_str(), &length);
        payload = Bytes(decoded, decoded + length);
        g_free(decoded);
    } else {
        auto parsed = has_args ? parse_call_arguments(args) : nlohmann::json::object();
        if (!parsed) {
            answer->reject(rejection_text("the arguments of " + *name + " are not valid JSON"));
            return;
        }
        payload = std::move(*parsed);
    }

    CallSource source{shell->config->label, shell->config->label,
                      is_local(webkit_web_view_get_uri(shell->view)) ? Origin::Local : Origin::Remote};
    shell->dispatcher->dispatch(std::move(*name), std::move(payload), source, std::move(answer));
}

gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data)
{
    auto sent = std::make_shared<Reply>(reply, jsc_value_get_context(message));
    // An exception unwinding into GLib would end the program; the call is
    // rejected with its text instead.
    try {
        take_command(static_cast<Shell*>(data), message, std::make_unique<ReplyChannel>(sent));
    } catch (const std::exception& e) {
        sent->fail(e.what());
    } catch (...) {
        sent->fail("unknown exception");
    }
    return TRUE;
}

void finish_with(WebKitURISchemeRequest* request, guint status, const char* type, SoupMessageHeaders* headers,
                 std::string body)
{
    auto* text = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(text->data(), text->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, text);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, type);
    // The header list replaces the type set above, so it carries the type too.
    soup_message_headers_replace(headers, "Content-Type", type);
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data)
{
    auto* shell = static_cast<Shell*>(data);
    const AppContext& context = *shell->context;
    std::string path = request_path(webkit_uri_scheme_request_get_uri(request));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kAssetOrigin).c_str());

    auto asset = lookup_asset(context.frontend, path);
    if (!asset) {
        finish_with(request, 500, "text/plain", headers, asset.error_text());
        return;
    }
    std::string type(content_type(normalised_path(path), asset.value().bytes));
    const auto& bytes = asset.value().bytes;
    std::string body(bytes.begin(), bytes.end());
    if (asset.value().key.ends_with(".html")) {
        body = utf8::to_text_lossy(body);
        if (!context.config.csp.empty()) {
            auto policy = compose_policy(context.config.csp, std::move(body),
                                         digests_for_page(context.frontend, asset.value().key),
                                         [shell] { return shell->nonces(); });
            body = std::move(policy.page_text);
            soup_message_headers_append(headers, "Content-Security-Policy", policy.header.c_str());
        }
    }
    finish_with(request, 200, type.c_str(), headers, std::move(body));
}

// The main frame stays on the app's own origin: links leave through the opener.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (is_local(uri))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void close_now(Shell* shell)
{
    if (shell->closed)
        return;
    shell->closed = true;
    if (shell->flush_timeout)
        g_source_remove(shell->flush_timeout);
    shell->flush_timeout = 0;
    gtk_widget_destroy(shell->window);
}

// The user's answer to the page's question before closing: OK closes.
class CloseAnswer final : public AnswerChannel {
public:
    explicit CloseAnswer(Shell* shell) : m_shell(shell) {}
    void resolve(std::string json_text) override { answer(json_text == "true"); }
    void reject(std::string) override { answer(false); }

private:
    void answer(bool close)
    {
        if (m_shell->closed || !m_shell->asking)
            return;
        m_shell->asking = false;
        m_shell->flushing = false;
        if (close)
            close_now(m_shell);
    }
    Shell* m_shell;
};

// The page answered the close: with nothing to say, or with a question about
// text it could not store, which the user answers with OK or Cancel.
void page_answered_close(Shell* shell, JSCValue* value)
{
    if (shell->closed)
        return;
    if (!shell->may_ask || !value || !jsc_value_is_string(value)) {
        close_now(shell);
        return;
    }
    if (shell->flush_timeout)
        g_source_remove(shell->flush_timeout);
    shell->flush_timeout = 0;
    shell->asking = true;
    char* question = jsc_value_to_string(value);
    MessageRequest request{shell->context->config.product_name, question, MessageKind::Warning, Buttons::OkCancel};
    g_free(question);
    show_message(std::move(request), std::make_shared<CloseAnswer>(shell));
}

// Gives the page a bounded chance to store what it has not stored yet.
void begin_close(Shell* shell)
{
    if (shell->flushing || shell->closed)
        return;
    shell->flushing = true;
    shell->flush_timeout = g_timeout_add(kCloseFlushMs, [](gpointer data) -> gboolean {
        auto* s = static_cast<Shell*>(data);
        s->flush_timeout = 0;
        close_now(s);
        return G_SOURCE_REMOVE;
    }, shell);
    webkit_web_view_call_async_javascript_function(
        shell->view,
        "if (typeof window.mirvaneBeforeClose !== 'function') return null;"
        "const question = await window.mirvaneBeforeClose();"
        "return typeof question === 'string' ? question : null;",
        -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            // A rejected or failed flush closes all the same.
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
            g_clear_error(&error);
            page_answered_close(static_cast<Shell*>(data), value);
            if (value)
                g_object_unref(value);
        },
        shell);
}

// SIGTERM (the end of a desktop session), SIGHUP and SIGINT take the close
// path without a question; a second one, or one while the question is open,
// closes at once.
gboolean on_end_signal(gpointer data)
{
    auto* shell = static_cast<Shell*>(data);
    if (shell->asking || !shell->may_ask) {
        close_now(shell);
    } else {
        shell->may_ask = false;
        begin_close(shell);
    }
    return G_SOURCE_CONTINUE;
}

GdkPixbuf* icon_pixbuf(const WindowIcon& icon)
{
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.width <= 0)
        return nullptr;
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
    g_signal_connect(shell.window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
        auto* s = static_cast<Shell*>(data);
        if (s->closed)
            return FALSE;
        begin_close(s);
        return TRUE;
    }), &shell);
    g_signal_connect(shell.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        auto* s = static_cast<Shell*>(data);
        s->closed = true;
        g_main_window = nullptr;
        gtk_main_quit();
    }), &shell);
    if (config.visible)
        gtk_widget_show(shell.window);

    WebKitWebContext* web_context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(web_context, kScheme, serve_asset, &shell, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    for (const std::string& script : page_scripts) {
        WebKitUserScript* user_script = webkit_user_script_new(
            script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
            nullptr, nullptr);
        webkit_user_content_manager_add_script(content, user_script);
        webkit_user_script_unref(user_script);
    }
    g_signal_connect(content, "script-message-with-reply-received::mirvane", G_CALLBACK(on_command), &shell);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

    shell.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                              "user-content-manager", content, "settings", settings,
                                              "is-controlled-by-automation", automation_allowed(), nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    if (automation_allowed())
        allow_automation(web_context, shell.view, context.config);
    g_signal_connect(shell.view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
    g_signal_connect(shell.view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
        begin_close(static_cast<Shell*>(data));
    }), &shell);
    gtk_container_add(GTK_CONTAINER(shell.window), GTK_WIDGET(shell.view));
    gtk_widget_show(GTK_WIDGET(shell.view));

    std::vector<guint> signal_sources;
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT})
        signal_sources.push_back(g_unix_signal_add(signal_number, on_end_signal, &shell));

    std::string url = std::string(kAssetOrigin) + "/" + config.url;
    webkit_web_view_load_uri(shell.view, url.c_str());
    gtk_main();
    for (guint source : signal_sources)
        g_source_remove(source);
    g_object_unref(web_context);
    return {};
}

}  // namespace mirvane::shell::platform
