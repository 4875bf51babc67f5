// A context that fails to build: the program must then end with 101 and no window.
#include "generated.h"

namespace mirvane {

shell::EmbeddedFrontend embedded_frontend()
{
    return {};
}

Result<shell::AppContext> generated_context(shell::EmbeddedFrontend)
{
    return Error{"the configuration could not be read"};
}

}  // namespace mirvane
