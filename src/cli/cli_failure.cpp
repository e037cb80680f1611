#include "cli/cli_failure.hpp"

namespace vardek {

std::string FatalText(const FatalError& error) {
  std::string text = error.Message();
  if (!error.Subject().empty()) text += ": " + error.Subject();
  if (!error.Detail().empty()) text += " (" + error.Detail() + ")";
  return text;
}

}  // namespace vardek
