#pragma once

namespace vardek {

// SIGTERM, SIGINT and SIGHUP as a readable descriptor (signalfd): they are blocked and
// only noted, so the main loop ends in order and removes the link.
class SignalWatch {
 public:
  // Throws ToolError.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  int Descriptor() const { return fd_; }
  // The signal that arrived, 0 for none.
  int Take();

 private:
  int fd_ = -1;
};

}  // namespace vardek
