#pragma once

#include <stdexcept>
#include <string>

#include "host/fatal_error.hpp"
#include "options/exit_status.hpp"

namespace vardek {

// Ends a command with `status` and an Italian message for stderr.
class CliFailure : public std::runtime_error {
 public:
  CliFailure(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

// A FatalError of the shared layers as a message of the command-line mode: what failed,
// the file or port, and the system's cause.
std::string FatalText(const FatalError& error);

}  // namespace vardek
