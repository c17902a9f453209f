// What the web build's C library lacks of the calls the platform makes:
// ppoll, as poll with the timeout in milliseconds (the one thread has no
// signals to mask).

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cmath>

extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t*) {
    const int ms = timeout ? int(std::ceil(double(timeout->tv_sec) * 1000 + double(timeout->tv_nsec) / 1e6)) : -1;
    return poll(fds, count, ms);
}
