#pragma once

#include <stdexcept>
#include <string>

#include "host/fatal_error.hpp"

namespace vardek {

// The exit statuses of the command-line mode.
namespace cli_status {
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;       // nothing written: a file, port, lock or device failure
inline constexpr int kUsage = 2;         // a usage error or a refused value
inline constexpr int kDifferent = 3;     // differences found (diff, write --dry-run)
inline constexpr int kIncomplete = 4;    // a byte unconfirmed or the verify found a difference
inline constexpr int kSignalBase = 128;  // plus the signal's number
}  // namespace cli_status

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
