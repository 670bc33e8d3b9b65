#pragma once

#include <cstdio>

// The smallest test harness a plain Win32 program needs: failed checks are printed and counted, and the program's
// exit status says whether any failed.
namespace Check {
inline int failures = 0;

inline bool that(bool condition, const char* what, const char* file, int line)
{
    if (!condition) {
        ++failures;
        std::printf("FAIL %s:%d: %s\n", file, line, what);
        std::fflush(stdout);
    }
    return condition;
}

inline int result(const char* name)
{
    std::printf("%s: %s (%d failed)\n", name, failures == 0 ? "PASS" : "FAIL", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
} // namespace Check

#define CHECK(condition) Check::that((condition), #condition, __FILE__, __LINE__)
