// The desktop's colour-scheme preference, from the XDG Settings portal, put
// into GTK's settings, where WebKit reads "(prefers-color-scheme)" from.

#include <cstdint>
#include <optional>

#include "gtk_shell.h"

namespace mirvane::shell::platform {

namespace {

// The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 (or no
// answer) states no preference.
std::optional<bool> prefers_dark(std::optional<std::uint32_t> color_scheme)
{
    if (color_scheme == 1u)
        return true;
    if (color_scheme == 2u)
        return false;
    return std::nullopt;
}

// The portal answers a variant, older versions a variant inside a variant.
std::optional<std::uint32_t> portal_color_scheme()
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return std::nullopt;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "Read", g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply)
        return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    std::optional<std::uint32_t> scheme;
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
        scheme = g_variant_get_uint32(value);
    if (value)
        g_variant_unref(value);
    g_variant_unref(reply);
    return scheme;
}

}  // namespace

void apply_desktop_color_scheme()
{
    std::optional<bool> dark = prefers_dark(portal_color_scheme());
    // Without an answer GTK keeps its own dark-theme setting.
    if (dark)
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", *dark ? TRUE : FALSE, nullptr);
}

}  // namespace mirvane::shell::platform
