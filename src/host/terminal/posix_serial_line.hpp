#pragma once

#include <string>

#include "host/serial_line.hpp"

namespace vardek {

// Which host device each of COM1 and COM2 is.
struct PortPaths {
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
};

// The serial line on a POSIX tty through termios: 2400 baud 8N1, raw both ways, no flow
// control, modem lines ignored, DTR on and RTS off while open; exclusive and locked.
class PosixSerialLine : public SerialLine {
 public:
  explicit PosixSerialLine(PortPaths paths);
  ~PosixSerialLine() override;
  PosixSerialLine(const PosixSerialLine&) = delete;
  PosixSerialLine& operator=(const PosixSerialLine&) = delete;

  PortOpenResult Open(int port) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Send(std::span<const std::uint8_t> bytes) override;

  // For the host's poll(2): the descriptor to watch for input, -1 when closed.
  int PollDescriptor() const { return fd_; }
  // Called by the host's wait when poll(2) reports `revents` on the descriptor (and
  // once per wait round in any case): reads what is there into Received(), decodes the
  // error marks, checks the driver's overrun counters, and closes the descriptor at
  // once when the device has gone away.
  void Service(short revents);

 private:
  PortPaths paths_;
  int fd_ = -1;
};

}  // namespace vardek
