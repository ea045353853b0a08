/*
 * Uses a Unix socket pair as a self-pipe. onSignal writes the signal number as one byte to the
 * write end. A QSocketNotifier on the read end then calls readSignal on the event loop, which
 * emits the number. The descriptors sit in file-scope variables because the handler can reach
 * nothing else. The first object constructed owns them and the handlers, and its destructor
 * restores default handling.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qeb {

namespace {

// The write end of the socket pair; a signal handler can only reach process-wide data.
int signalWriteFd = -1;
int signalReadFd = -1;

void onSignal(int number)
{
    // The three signal numbers fit in one byte, so the byte read back is the number itself.
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalWriteFd >= 0) {
        const ssize_t ignored = ::write(signalWriteFd, &byte, 1);
        (void)ignored;
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // A later object returns here without a notifier, so its isActive is false.
    if (signalWriteFd >= 0)
        return; // one watcher per process
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    signalReadFd = fds[0];
    signalWriteFd = fds[1];
    notifier_ = new QSocketNotifier(signalReadFd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
    ::close(signalWriteFd);
    ::close(signalReadFd);
    signalWriteFd = signalReadFd = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(signalReadFd, &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace qeb
