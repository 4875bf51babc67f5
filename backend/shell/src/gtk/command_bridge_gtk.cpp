// The command bridge: decodes the page's script messages into command calls
// for the dispatcher, and answers each through its reply. Only the main frame
// reaches it: the message handler lives in a script world of its own, and the
// relay between that world and the page's `window.mirvane` is injected into
// the top frame alone, so a child frame has no way to the backend.

#include <optional>

#include "mirvane/shell/call_arguments.h"
#include "script_reply.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

constexpr const char* kHandlerName = "mirvane";
constexpr const char* kWorldName = "mirvane-bridge";

// Runs in the bridge's world: each "mirvane-call" event of the page goes to
// the handler, and its answer comes back as a "mirvane-answer" event.
constexpr const char* kRelayScript = R"js((() => {
  const handler = window.webkit.messageHandlers.mirvane;
  const answer = (id, text) =>
    document.dispatchEvent(new CustomEvent('mirvane-answer', { detail: JSON.stringify([id, text]) }));
  document.addEventListener('mirvane-call', (event) => {
    let id, message;
    try {
      [id, message] = JSON.parse(event.detail);
    } catch {
      return;
    }
    handler.postMessage(message).then(
      (text) => answer(id, text),
      (error) => answer(id, '0' + JSON.stringify(String(error))));
  });
})();
)js";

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

}  // namespace

void connect_command_bridge(WebKitUserContentManager* content, Shell* shell)
{
    g_signal_connect(content, "script-message-with-reply-received::mirvane", G_CALLBACK(on_command), shell);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, kWorldName);
    WebKitUserScript* relay = webkit_user_script_new_for_world(
        kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorldName,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(content, relay);
    webkit_user_script_unref(relay);
}

}  // namespace mirvane::shell::platform
