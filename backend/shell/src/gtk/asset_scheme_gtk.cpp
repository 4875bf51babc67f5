// The app's own scheme: serves the page and its assets from the embedded
// table, each page with its content-security policy.

#include "mirvane/shell/asset_table.h"
#include "mirvane/shell/content_security.h"
#include "mirvane/shell/content_type.h"
#include "utf8.h"
#include "window_shell.h"

namespace mirvane::shell::platform {

namespace {

constexpr const char* kScheme = "mirvane";

// Sends one complete response and takes over the headers, so the caller must not touch or free
// them afterwards.
void finish_with(WebKitURISchemeRequest* request, guint status, const char* type, SoupMessageHeaders* headers,
                 std::string body)
{
    // The body moves to the heap because WebKit may read the stream after this function has
    // returned. The GBytes owns the string and deletes it when its last reference goes.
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
    // These drop only the references made here; the request and the stream hold their own for as
    // long as they need them.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Runs for each request to the scheme: finds the asset by path, types it, adds the policy if it is
// a page, and finishes the request on both the found and the failed path.
void serve_asset(WebKitURISchemeRequest* request, gpointer data)
{
    auto* shell = static_cast<Shell*>(data);
    const AppContext& context = *shell->context;
    std::string path = request_path(webkit_uri_scheme_request_get_uri(request));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Added before the lookup, so the error response carries it too and a cross-origin script can
    // read it.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kAssetOrigin).c_str());

    auto asset = lookup_asset(context.frontend, path);
    if (!asset) {
        // A failed lookup is answered with status 500 and the error text as the body.
        finish_with(request, 500, "text/plain", headers, asset.error_text());
        return;
    }
    std::string type(content_type(normalised_path(path), asset.value().bytes));
    const auto& bytes = asset.value().bytes;
    std::string body(bytes.begin(), bytes.end());
    // The key of the entry found decides, not the requested path. Other assets go out byte for
    // byte.
    if (asset.value().key.ends_with(".html")) {
        body = utf8::to_text_lossy(body);
        if (!context.config.csp.empty()) {
            auto policy = compose_policy(context.config.csp, std::move(body),
                                         digests_for_page(context.frontend, asset.value().key),
                                         [shell] { return shell->nonces(); });
            // The header names the nonces written into this returned text, so text and header must
            // be sent as a pair. Sending the earlier body would leave its placeholders unreplaced
            // and its inline scripts without a matching nonce.
            body = std::move(policy.page_text);
            soup_message_headers_append(headers, "Content-Security-Policy", policy.header.c_str());
        }
    }
    finish_with(request, 200, type.c_str(), headers, std::move(body));
}

}  // namespace

// The shell is registered as a bare pointer with no destroy function, so it must outlive the web
// context's use of the scheme.
void serve_assets(WebKitWebContext* web_context, Shell* shell)
{
    webkit_web_context_register_uri_scheme(web_context, kScheme, serve_asset, shell, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // Without this WebKit would treat the page's origin as insecure and withhold features kept for
    // secure contexts. The next call lets requests to the scheme take part in CORS.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace mirvane::shell::platform
