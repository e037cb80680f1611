#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/port_paths.hpp"
#include "host/posix/parmrk_decoder.hpp"
#include "host/posix/uucp_lock.hpp"
#include "host/serial_line.hpp"
#include "host/unique_fd.hpp"

struct termios;

namespace vardek {

// The serial line on a POSIX tty through termios: 2400 baud 8N1, raw both ways, no flow
// control, modem lines ignored, DTR on and RTS off while open; exclusive and locked.
class PosixSerialLine final : public SerialLine {
 public:
  // `lock_folders`: where UUCP lock files are looked for (tests give their own).
  explicit PosixSerialLine(PortPaths paths,
                           std::vector<std::string> lock_folders = DefaultUucpLockFolders());
  ~PosixSerialLine() override;

  // The devices COM1 and COM2 stand for from the next Open on.
  void SetPaths(PortPaths paths) { paths_ = std::move(paths); }

  PortOpenResult Open(int port) override;
  void Close() override;
  // Open from Open() to Close(), also after the device has gone away (the descriptor is
  // then already closed, and Received() says LineGone()).
  int PortNumber() const override { return open_port_; }
  bool Send(std::span<const std::uint8_t> bytes) override;

  // For the host's poll(2): the descriptor to watch for input, -1 when closed or gone.
  int PollDescriptor() const { return fd_.Get(); }
  // Called by the host's wait when poll(2) reports `revents` on the descriptor (and
  // once per wait round in any case): reads what is there into Received() (one read
  // unless it filled the whole chunk), decodes the error marks, checks the driver's
  // overrun counters, and closes the descriptor at once when the device has gone away.
  void Service(short revents);

 private:
  // Gives the port back as it was found and reports `cause`.
  PortOpenResult Fail(std::string cause);
  void ReadAvailable();
  void CheckOverruns();
  // The device went away: the descriptor is closed at once, so nobody polls it again.
  void LineGone();
  void ReleaseDescriptor();

  PortPaths paths_;
  std::vector<std::string> lock_folders_;
  UniqueFd fd_;
  int open_port_ = 0;
  std::unique_ptr<termios> previous_settings_;  // the port's own, given back at close
  ParmrkDecoder decoder_;
  bool has_counters_ = false;        // the driver counts overruns (TIOCGICOUNT)
  std::uint64_t overrun_count_ = 0;  // overruns seen so far, both kinds
};

}  // namespace vardek
