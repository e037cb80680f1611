#pragma once

#include <stdexcept>
#include <string>

namespace vardek {

// An error the program cannot go on from: the driver restores the terminal, reports
// `message` (Italian) with `subject` (the file or port concerned) and `detail` (the
// system's own cause, if any), and exits with a non-zero status.
class FatalError : public std::runtime_error {
 public:
  FatalError(std::string message, std::string subject, std::string detail = {})
      : std::runtime_error(message),
        message_(std::move(message)),
        subject_(std::move(subject)),
        detail_(std::move(detail)) {}

  const std::string& Message() const { return message_; }
  const std::string& Subject() const { return subject_; }
  const std::string& Detail() const { return detail_; }

 private:
  std::string message_;
  std::string subject_;
  std::string detail_;
};

// Raised out of a wait when the user or the system asks the program to end (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT): unwinding closes the port before the terminal is restored.
class TerminationRequested : public std::exception {
 public:
  explicit TerminationRequested(int signal_number) : signal_(signal_number) {}
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "termination requested"; }

 private:
  int signal_;
};

}  // namespace vardek
