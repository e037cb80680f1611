#include "vardek-sim/telnet_socket.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

TelnetSocket::TelnetSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) {
    throw ToolError("--connect: the socket path is too long: " + path);
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw SystemError("cannot create a socket");
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0) {
    const ToolError error = SystemError("cannot connect to " + path);
    close(fd_);
    throw error;
  }
  // Non-blocking once connected, so that a guest that stops reading never blocks the
  // simulator.
  if (fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK) < 0) {
    const ToolError error = SystemError("cannot set up the socket");
    close(fd_);
    throw error;
  }
}

TelnetSocket::~TelnetSocket() {
  close(fd_);
}

}  // namespace vardek
