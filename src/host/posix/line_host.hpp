#pragma once

#include <optional>

#include "host/host.hpp"
#include "host/posix/posix_serial_line.hpp"
#include "host/posix/signals.hpp"

namespace vardek {

// The host of the command-line mode: the real clock and serial line, no keyboard and no
// screen to render (no curses, no terminal needed at all). Every wait blocks in ppoll(2)
// on the serial port and a signal self-pipe.
class LineHost : public Host {
 public:
  explicit LineHost(PortPaths paths);

  SerialLine& Serial() override { return serial_; }
  Instant Now() override;
  // Throws TerminationRequested on SIGINT, SIGTERM, SIGHUP or SIGQUIT, unless signals
  // are deferred: then the signal is kept for PendingSignal and the wait goes on.
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override;
  void ErrorBeep() override {}

  // While deferred, a signal lets the exchange in hand finish.
  void DeferSignals(bool deferred) { deferred_ = deferred; }
  // The first signal that has come, if any (also one that came outside a wait).
  std::optional<int> PendingSignal();

 private:
  PosixSerialLine serial_;
  SignalPipe signals_;
  bool deferred_ = false;
  std::optional<int> pending_;
};

}  // namespace vardek
