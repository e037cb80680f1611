#pragma once

#include <stdexcept>
#include <string>

namespace vardek {

// A failure that ends vardek-sim with a message on standard error.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message for a failed system call: `what` and the system's reason.
ToolError SystemError(const std::string& what);

}  // namespace vardek
