// The close path: before the window goes, the page gets a bounded chance to
// store its pending work, and may ask the user about text it could not store.

#include "platform.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

// How long a closing window waits for the page to store its pending work.
constexpr guint kCloseFlushMs = 3000;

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

}  // namespace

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

}  // namespace mirvane::shell::platform
