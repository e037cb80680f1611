#pragma once

#include <string>

#include "host/unique_fd.hpp"

namespace vardek {

// A pseudo-terminal pair. The simulator holds the master (the device's end of the line);
// the program opens the slave as its serial port. The slave starts in raw mode, so even
// a program that does not set the line up sees the bytes unchanged.
class PseudoTerminal {
 public:
  // Throws ToolError. The slave is unlocked by Unlock(), once the caller is watching it.
  PseudoTerminal();

  void Unlock();
  int Master() const { return master_.Get(); }
  const std::string& SlavePath() const { return slave_path_; }

 private:
  UniqueFd master_;
  std::string slave_path_;
};

}  // namespace vardek
