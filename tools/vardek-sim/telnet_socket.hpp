#pragma once

#include <string>

namespace vardek {

// A connection to a listening Unix socket: QEMU's `-chardev socket,path=PATH,server=on,
// telnet=on`, behind which sits a guest's UART. Non-blocking, close-on-exec.
class TelnetSocket {
 public:
  // Throws ToolError when PATH does not accept the connection.
  explicit TelnetSocket(const std::string& path);
  ~TelnetSocket();
  TelnetSocket(const TelnetSocket&) = delete;
  TelnetSocket& operator=(const TelnetSocket&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace vardek
