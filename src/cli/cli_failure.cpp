/*
 * Joins a FatalError into one line, "message: subject (detail)", leaving out a subject or detail
 * that is empty.
 */
#include "cli/cli_failure.hpp"

namespace vardek {

std::string FatalText(const FatalError& error) {
  std::string text = error.Message();
  if (!error.Subject().empty()) {
    text += ": ";
    text += error.Subject();
  }
  if (!error.Detail().empty()) {
    text += " (";
    text += error.Detail();
    text += ')';
  }
  return text;
}

}  // namespace vardek
