#pragma once

#include <string>

namespace vardek {

// A pseudo-terminal pair. The simulator holds the master (the device's end of the line);
// the program opens the slave as its serial port. The slave starts in raw mode, so even
// a program that does not set the line up sees the bytes unchanged.
class PseudoTerminal {
 public:
  // Throws ToolError. The slave is unlocked by Unlock(), once the caller is watching it.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void Unlock();
  int Master() const { return master_; }
  const std::string& SlavePath() const { return slave_path_; }

 private:
  int master_ = -1;
  std::string slave_path_;
};

}  // namespace vardek
