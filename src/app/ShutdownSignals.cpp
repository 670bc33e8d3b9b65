/*
 * Turns SIGTERM, SIGINT and SIGHUP into the requested() signal on the UI thread. The constructor
 * makes a socket pair and installs handle() for each signal; handle() writes one byte to the write
 * end, and the notifier on the read end then runs readSignal(), which drains the bytes and emits.
 * If the pair cannot be made, no handler is installed and the signals keep their default action.
 */
#include "ShutdownSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int watched[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

// Static, because the handler is a plain function that gets no object to reach a member through.
int ShutdownSignals::writeEnd = -1;

ShutdownSignals::ShutdownSignals(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    writeEnd = ends[0];
    readEnd = ends[1];
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = &ShutdownSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : watched)
        ::sigaction(signal, &action, nullptr);
}

ShutdownSignals::~ShutdownSignals()
{
    // The default actions come back before the ends are closed, so a late signal cannot write into
    // a closed descriptor.
    for (int signal : watched)
        std::signal(signal, SIG_DFL);
    if (readEnd >= 0) {
        ::close(writeEnd);
        ::close(readEnd);
        writeEnd = -1;
    }
}

void ShutdownSignals::handle(int)
{
    // Only what is safe in a signal handler: one byte into the pipe.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
}

void ShutdownSignals::readSignal()
{
    char buffer[16];
    // The read end is non-blocking, so the loop stops once the buffer is empty; several signals
    // that arrive before the loop runs lead to a single emission.
    while (::read(readEnd, buffer, sizeof buffer) > 0) { }
    Q_EMIT requested();
}
