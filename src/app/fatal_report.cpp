#include "app/fatal_report.hpp"

#include "host/text_escape.hpp"

namespace vardek {

std::string FatalReport(const FatalError& error) {
  std::string report = "errore fatale: " + error.Message();
  if (!error.Subject().empty()) report += ": " + error.Subject();
  if (!error.Detail().empty()) report += " (" + error.Detail() + ")";
  // The subject may be a path or TERM as the user gave them.
  return "vardek: " + EscapeControls(report) + "\n";
}

}  // namespace vardek
