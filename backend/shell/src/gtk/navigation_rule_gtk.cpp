// The navigation rule: the main frame loads the app's page once, at start, and
// every later navigation is cancelled, to the app's own pages and reloads
// included, so that a link or a form in a memo cannot replace the editor;
// only a move to a fragment of the page goes through, which scrolls it. Links
// leave through the opener. WebKit does not say which frame a navigation is
// for, so child frames load nothing either.

#include <string_view>

#include "mirvane/shell/asset_table.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

std::string_view without_fragment(std::string_view uri)
{
    return uri.substr(0, uri.find('#'));
}

// A move to a fragment of the page shown only scrolls it.
bool within_page(const char* target, const char* current, WebKitNavigationType type)
{
    if (!target || !current)
        return false;
    if (type != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED && type != WEBKIT_NAVIGATION_TYPE_OTHER &&
        type != WEBKIT_NAVIGATION_TYPE_BACK_FORWARD)
        return false;
    std::string_view to = target;
    return to.find('#') != std::string_view::npos && without_fragment(to) == without_fragment(current);
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data)
{
    auto* shell = static_cast<Shell*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!shell->page_requested && is_local(uri)) {
        shell->page_requested = true;
        return FALSE;
    }
    if (shell->page_requested &&
        within_page(uri, webkit_web_view_get_uri(view), webkit_navigation_action_get_navigation_type(action)))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

bool is_local(const char* uri)
{
    std::string_view text = uri ? uri : "";
    return text.size() > kAssetOrigin.size() && text.starts_with(kAssetOrigin) &&
           text[kAssetOrigin.size()] == '/';
}

void apply_navigation_rule(WebKitWebView* view, Shell* shell)
{
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), shell);
}

}  // namespace mirvane::shell::platform
