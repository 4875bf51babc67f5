// Crashes on purpose: the test run must count this as a failure. Under wine
// a crash ends with exit code 0 unless the crash debugger is switched off.
#include <cstdio>

int main()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::puts("still running after the crash");
    return 0;
}
