#pragma once

// The few POSIX calls that the shared test helpers use, in their Windows
// form. Included ahead of every shared test file in the Windows build only.

#include <stdlib.h>
#include <time.h>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && getenv(name))
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// An empty value removes the variable on Windows.
inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

inline struct tm* gmtime_r(const time_t* time, struct tm* out) { return gmtime_s(out, time) == 0 ? out : nullptr; }
inline struct tm* localtime_r(const time_t* time, struct tm* out)
{
    return localtime_s(out, time) == 0 ? out : nullptr;
}
