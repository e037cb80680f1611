#pragma once

#include "host/unique_fd.hpp"

namespace vardek {

// SIGTERM, SIGINT and SIGHUP as a readable descriptor (signalfd): they are blocked and
// only noted, so the main loop ends in order and removes the link.
class SignalWatch {
 public:
  // Throws ToolError.
  SignalWatch();

  int Descriptor() const { return fd_.Get(); }
  // The signal that arrived, 0 for none.
  int Take();

 private:
  UniqueFd fd_;
};

}  // namespace vardek
