/*
 * Reads the thread's processor clock through POSIX clock_gettime and folds it into one double.
 */
#include "bench/thread_clock.h"

#include <ctime>

double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, tv_sec 2 and tv_nsec 500000000 give 2.5 seconds.
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
