#include "generated.h"
#include "run.h"

// The program reads no command line of its own.
int main()
{
    mirvane::run({mirvane::embedded_frontend, mirvane::generated_context});
    return 0;
}
