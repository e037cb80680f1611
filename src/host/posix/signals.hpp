#pragma once

#include <signal.h>

#include <array>
#include <optional>

#include "host/unique_fd.hpp"

namespace vardek {

// Catches SIGINT, SIGTERM, SIGHUP and SIGQUIT for as long as it lives: each handler only
// writes the signal's number into a pipe, which the host's wait polls, so that the
// program ends through its normal clean-up (port closed, terminal restored) rather than
// inside a handler. Installed before curses starts, these handlers keep curses from
// putting its own in (which would end the program without that clean-up). The old
// handlers come back on destruction. One instance at a time.
class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // The descriptor to poll for input.
  int ReadDescriptor() const { return read_fd_.Get(); }
  // The signal that came first, if one came; the pipe is emptied.
  std::optional<int> TakeSignal();

 private:
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

  UniqueFd read_fd_;
  UniqueFd write_fd_;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

// Holds SIGWINCH back except while the host's wait blocks in ppoll(2) with OpenMask():
// curses' own resize handler then runs only there, so a resize always interrupts the
// wait and is never left unnoticed until the next key. The old mask comes back on
// destruction.
class ResizeSignalGate {
 public:
  ResizeSignalGate();
  ~ResizeSignalGate();
  ResizeSignalGate(const ResizeSignalGate&) = delete;
  ResizeSignalGate& operator=(const ResizeSignalGate&) = delete;

  // The signal mask to wait with.
  const sigset_t& OpenMask() const { return open_; }

 private:
  sigset_t previous_{};
  sigset_t open_{};
};

}  // namespace vardek
