// A context that fails to build: the program must then end with 101 and no window.
#include "generated.h"

namespace mirvane {

shell::EmbeddedFrontend embedded_frontend()
{
    return {};
}

shell::Result<shell::AppContext> generated_context(shell::EmbeddedFrontend)
{
    return shell::Error{"the configuration could not be read"};
}

}  // namespace mirvane
