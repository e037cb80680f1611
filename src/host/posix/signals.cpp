#include "host/posix/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/fatal_error.hpp"

namespace vardek {
namespace {

// A signal handler has no other way to reach its pipe.
volatile sig_atomic_t signal_write_fd = -1;

extern "C" void WriteSignalToPipe(int signal_number) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  // A full pipe already holds a signal to act on; losing this one changes nothing.
  [[maybe_unused]] const ssize_t written = ::write(signal_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

SignalPipe::SignalPipe() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw FatalError("Terminale non disponibile", "pipe", std::strerror(errno));
  }
  read_fd_.Reset(fds[0]);
  write_fd_.Reset(fds[1]);
  signal_write_fd = write_fd_.Get();

  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked poll(2) returns at once either way, and the pipe says why.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &previous_[i]);
  }
}

SignalPipe::~SignalPipe() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  signal_write_fd = -1;
}

std::optional<int> SignalPipe::TakeSignal() {
  std::optional<int> first;
  unsigned char bytes[16];
  for (;;) {
    const ssize_t got = ::read(read_fd_.Get(), bytes, sizeof bytes);
    if (got > 0) {
      if (!first) first = bytes[0];
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return first;
  }
}

ResizeSignalGate::ResizeSignalGate() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &resize, &previous_);
  open_ = previous_;
  sigdelset(&open_, SIGWINCH);
}

ResizeSignalGate::~ResizeSignalGate() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vardek
