#pragma once

#include <optional>

#include "host/host.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_serial_line.hpp"
#include "host/posix/signals.hpp"
#include "host/signal_deferral.hpp"

namespace vardek {

// The host of the command-line mode: the real clock and serial line, no keyboard and no
// screen to render (no curses, no terminal needed at all). Every wait blocks in poll(2)
// on the serial port and a signal self-pipe; while the reader expects more bytes of an
// answer than have come (ReceiveBuffer::Expect), it sleeps on the pipe alone until they
// can have come, so a read-out wakes it a few times instead of once a byte.
class LineHost : public Host, public SignalDeferral {
 public:
  explicit LineHost(PortPaths paths);

  SerialLine& Serial() override { return serial_; }
  FileSystem& Files() override { return files_; }
  // The devices COM1 and COM2 stand for from the next open on.
  void UsePorts(PortPaths paths) { serial_.SetPaths(std::move(paths)); }
  Instant Now() override;
  // Throws TerminationRequested on SIGINT, SIGTERM, SIGHUP or SIGQUIT, unless signals
  // are deferred: then the signal is kept for PendingSignal and the wait goes on.
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override;
  void ErrorBeep() override {}

  void DeferSignals(bool deferred) override { deferred_ = deferred; }
  std::optional<int> PendingSignal() override;

 private:
  // When the bytes the reader still expects can all have come, if it expects any.
  std::optional<Instant> GatherEnd();

  PosixSerialLine serial_;
  PosixFileSystem files_;
  SignalPipe signals_;
  bool deferred_ = false;
  std::optional<int> pending_;
};

}  // namespace vardek
