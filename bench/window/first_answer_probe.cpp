// Linked into the benchmark's copy of the program with
// -Wl,--wrap=<dispatch_command>: prints the monotonic time at which the
// page's first command has been answered, then leaves the call to the router.
#include <cstdio>
#include <ctime>

#include "command_call.h"

namespace {
bool g_answered = false;
}

extern "C" bool __real__ZN7mirvane16dispatch_commandENS_11CommandCallE(mirvane::CommandCall call);

extern "C" bool __wrap__ZN7mirvane16dispatch_commandENS_11CommandCallE(mirvane::CommandCall call)
{
    bool known = __real__ZN7mirvane16dispatch_commandENS_11CommandCallE(std::move(call));
    if (!g_answered) {
        g_answered = true;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-answer %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }
    return known;
}
