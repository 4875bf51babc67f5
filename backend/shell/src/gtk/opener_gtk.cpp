// Opening addresses and folders through the desktop's default handlers
// (GIO looks the handler up; nothing goes through a shell).

#include <gio/gio.h>

#include "platform.h"

namespace mirvane::shell::platform {

namespace {

Result<void> launch(const char* uri)
{
    // GIO fills error only when the launch returns false, and the message is copied into text
    // before g_error_free releases it.
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri, nullptr, &error))
        return {};
    std::string text = error->message;
    g_error_free(error);
    return Error{text};
}

}  // namespace

Result<void> open_with_default_handler(const std::string& uri)
{
    return launch(uri.c_str());
}

Result<void> reveal_in_folder(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    bool shown = false;
    // Without a session bus shown stays false, and the folder is opened instead.
    if (bus) {
        const char* uris[] = {uri, nullptr};
        // This blocks the calling thread for at most 2000 ms. A null reply covers both an error
        // and a timeout, and neither is reported, since the fallback below still runs.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply) {
            shown = true;
            g_variant_unref(reply);
        }
        g_object_unref(bus);
    }
    Result<void> done;
    if (!shown) {
        GFile* parent = g_file_get_parent(file);
        char* folder = g_file_get_uri(parent ? parent : file);
        done = launch(folder);
        g_free(folder);
        if (parent)
            g_object_unref(parent);
    }
    g_free(uri);
    g_object_unref(file);
    return done;
}

}  // namespace mirvane::shell::platform
