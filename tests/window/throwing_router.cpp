// A router that throws for every command: the shell must turn the exception
// into the call's rejection and keep running.
#include <stdexcept>

#include "command_call.h"

namespace mirvane {

bool dispatch_command(CommandCall call)
{
    throw std::runtime_error("the router threw for " + call.name);
}

}  // namespace mirvane
