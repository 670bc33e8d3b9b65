// A test-only wall clock for the real program, preloaded with LD_PRELOAD: the end-to-end test runs a
// sixteen-minute job in seconds without any switch in the program itself.
//
// FASTCLOCK_CONTROL names a file of three numbers, "realNs fakeNs rate": from the real wall-clock time
// realNs on, the process reads fakeNs + (now - realNs) * rate. The test rewrites the file (by rename) to
// change the rate; both sides compute the same line, so the test always knows the process's time. Without
// the file the wall clock is the real one.
//
// Only the wall clock changes (CLOCK_REALTIME, gettimeofday, time). The monotonic and boot clocks stay real:
// the one-second timer runs on them, and a wall clock running ahead of them must not look like sleep.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

typedef int (*ClockGettime)(clockid_t, struct timespec*);

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static ClockGettime realClockGettime;
static int64_t anchorReal;
static int64_t anchorFake;
static double rate = 1.0;
static int64_t checkedAt; // monotonic ns of the last look at the file
static struct timespec loadedMtime;
static ino_t loadedInode; // each rewrite is a new file: a new inode even within one coarse mtime tick

static int64_t nanoseconds(const struct timespec* ts)
{
    return (int64_t)ts->tv_sec * 1000000000 + ts->tv_nsec;
}

static ClockGettime original(void)
{
    if (!realClockGettime)
        *(void**)&realClockGettime = dlsym(RTLD_NEXT, "clock_gettime");
    return realClockGettime;
}

// Re-reads the control file at most every 20 ms, and only when it was replaced.
static void reload(void)
{
    struct timespec now;
    if (original()(CLOCK_MONOTONIC, &now) != 0)
        return;
    const int64_t monotonic = nanoseconds(&now);
    if (checkedAt != 0 && monotonic - checkedAt < 20000000)
        return;
    checkedAt = monotonic;
    const char* path = getenv("FASTCLOCK_CONTROL");
    if (!path)
        return;
    struct stat info;
    if (stat(path, &info) != 0)
        return;
    if (info.st_ino == loadedInode && info.st_mtim.tv_sec == loadedMtime.tv_sec
        && info.st_mtim.tv_nsec == loadedMtime.tv_nsec)
        return;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char text[128];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return;
    text[length] = '\0';
    char* end = text;
    const long long real = strtoll(end, &end, 10);
    const long long fake = strtoll(end, &end, 10);
    const double newRate = strtod(end, &end);
    if (real <= 0 || fake <= 0 || newRate < 0)
        return;
    anchorReal = real;
    anchorFake = fake;
    rate = newRate;
    loadedMtime = info.st_mtim;
    loadedInode = info.st_ino;
}

static int fakeRealtime(clockid_t id, struct timespec* ts)
{
    const int result = original()(id, ts);
    if (result != 0)
        return result;
    pthread_mutex_lock(&lock);
    reload();
    if (anchorReal != 0) {
        const int64_t fake = anchorFake + (int64_t)((double)(nanoseconds(ts) - anchorReal) * rate);
        ts->tv_sec = (time_t)(fake / 1000000000);
        ts->tv_nsec = (long)(fake % 1000000000);
    }
    pthread_mutex_unlock(&lock);
    return 0;
}

int clock_gettime(clockid_t id, struct timespec* ts)
{
    if (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE)
        return fakeRealtime(id, ts);
    return original()(id, ts);
}

// glibc declares the first argument non-null, yet callers pass null for the zone-only form.
#pragma GCC diagnostic ignored "-Wnonnull-compare"
int gettimeofday(struct timeval* tv, void* zone)
{
    (void)zone;
    struct timespec ts;
    if (fakeRealtime(CLOCK_REALTIME, &ts) != 0)
        return -1;
    if (tv) {
        tv->tv_sec = ts.tv_sec;
        tv->tv_usec = ts.tv_nsec / 1000;
    }
    return 0;
}

time_t time(time_t* out)
{
    struct timespec ts;
    if (fakeRealtime(CLOCK_REALTIME, &ts) != 0)
        return (time_t)-1;
    if (out)
        *out = ts.tv_sec;
    return ts.tv_sec;
}
