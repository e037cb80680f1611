#pragma once

#include <string>
#include <vector>

#include "host/unique_fd.hpp"

namespace vardek {

// Tells when a program opens and closes the slave side of the pseudo-terminal, through
// inotify: the kernel reports every successful open and every last close of an open
// file on the slave's device node, in order, with no polling. (The master alone cannot
// tell: it reports a hang-up only after a first close, and keeps reporting it while
// nobody holds the slave.)
class OpenWatch {
 public:
  enum class Change { kOpened, kClosed };

  // Throws ToolError.
  explicit OpenWatch(const std::string& slave_path);

  // For poll(2).
  int Descriptor() const { return fd_.Get(); }
  // The changes of "someone holds the slave open" since the last call, in order.
  std::vector<Change> TakeChanges();
  // The master saw the slave hang up: nobody holds it, whatever the events said.
  void SlaveHungUp() { opens_ = 0; }
  bool SlaveOpen() const { return opens_ > 0; }

 private:
  UniqueFd fd_;
  int opens_ = 0;  // files open on the slave
};

}  // namespace vardek
