// The navigation rule: the main frame stays on the app's own origin; links
// leave through the opener.

#include "mirvane/shell/asset_table.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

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
