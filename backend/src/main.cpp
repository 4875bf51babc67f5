#include "run.h"

// The program reads no command line of its own.
int main()
{
    mirvane::run();
    return 0;
}
