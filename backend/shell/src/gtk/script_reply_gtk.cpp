// The reply channel of the command bridge.

#include "script_reply.h"

#include "mirvane/shell/dispatcher.h"

namespace mirvane::shell::platform {

// Holding a reference to both objects lets the answer be sent after the message handler has
// returned.
Reply::Reply(WebKitScriptMessageReply* reply, JSCContext* context)
    : m_reply(webkit_script_message_reply_ref(reply)), m_context(JSC_CONTEXT(g_object_ref(context)))
{
}

Reply::~Reply()
{
    // Does nothing if an answer went out earlier. It has to come before the two unrefs, because
    // send uses both objects.
    send("0\"the command gave no answer\"");
    webkit_script_message_reply_unref(m_reply);
    g_object_unref(m_context);
}

void Reply::send(std::string_view text)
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

void Reply::fail(const char* what) noexcept
{
    try {
        // Building this string can throw, which would end the program in a noexcept function, so
        // the fallback is a fixed text.
        send("0" + rejection_text(what));
    } catch (...) {
        send("0\"the command failed\"");
    }
}

void ReplyChannel::resolve(std::string json_text)
{
    // A json_text of null travels as 1null, and the page's script cuts off the first character
    // before parsing.
    m_reply->send("1" + json_text);
}

void ReplyChannel::reject(std::string json_text)
{
    m_reply->send("0" + json_text);
}

}  // namespace mirvane::shell::platform
