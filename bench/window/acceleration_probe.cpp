// Linked into the benchmark's copy of the program with --wrap for
// webkit_settings_new and webkit_settings_set_hardware_acceleration_policy:
// with MIRVANE_BENCH_ACCELERATION set, the window's settings take the policy it
// names, whatever the shell chooses.
#include "acceleration_policy.h"

extern "C" WebKitSettings* __real_webkit_settings_new();
extern "C" void __real_webkit_settings_set_hardware_acceleration_policy(WebKitSettings*,
                                                                        WebKitHardwareAccelerationPolicy);

extern "C" WebKitSettings* __wrap_webkit_settings_new()
{
    WebKitSettings* settings = __real_webkit_settings_new();
    if (auto policy = bench_acceleration())
        __real_webkit_settings_set_hardware_acceleration_policy(settings, *policy);
    return settings;
}

extern "C" void __wrap_webkit_settings_set_hardware_acceleration_policy(WebKitSettings* settings,
                                                                        WebKitHardwareAccelerationPolicy policy)
{
    __real_webkit_settings_set_hardware_acceleration_policy(settings, bench_acceleration().value_or(policy));
}
