#include "app/fatal_report.hpp"

namespace vardek {

std::string FatalReport(const FatalError& error) {
  std::string report = "vardek: errore fatale: " + error.Message();
  if (!error.Subject().empty()) report += ": " + error.Subject();
  if (!error.Detail().empty()) report += " (" + error.Detail() + ")";
  return report + "\n";
}

}  // namespace vardek
