#include "vardek-sim/signal_watch.hpp"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

namespace {

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

SignalWatch::SignalWatch() {
  const sigset_t signals = EndingSignals();
  if (sigprocmask(SIG_BLOCK, &signals, nullptr) < 0) throw SystemError("cannot block signals");
  fd_.Reset(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!fd_.IsOpen()) throw SystemError("cannot watch signals");
}

int SignalWatch::Take() {
  signalfd_siginfo info{};
  if (read(fd_.Get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
  return static_cast<int>(info.ssi_signo);
}

}  // namespace vardek
