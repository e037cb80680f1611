#include "app/file_save.hpp"

#include <string>
#include <string_view>

#include "host/fatal_error.hpp"
#include "host/pause.hpp"
#include "model/param_file.hpp"

namespace vardek {
namespace {

constexpr int kReportRow = 20;
constexpr std::string_view kSavingText = "                                Copia parametri su file ";
// A failed save stands out from the progress line: bright white on red.
constexpr int kFailureForeground = 15;
constexpr int kFailureBackground = 4;

// The whole of the report row, so nothing of the progress line is left beside it.
std::string FailureLine(const SaveResult& result) {
  std::string line = "Errore: ";
  line += result.Cause();
  line += " - ";
  line += kParameterFileName;
  line += " non salvato";
  line.resize(TextScreen::kColumns, ' ');
  return line;
}

}  // namespace

void SaveParameterFileOnScreen(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.Locate(kReportRow, 1);
  screen.SetColor(15, 0);
  screen.Print(kSavingText);
  screen.PrintLine(kParameterFileName);
  const SaveResult result = SaveParameterFile(state, host.Files());
  if (!result.Saved()) {
    screen.Locate(kReportRow, 1);
    screen.SetColor(kFailureForeground, kFailureBackground);
    screen.Print(FailureLine(result));
  }
  // A signal held off during the save ends the program now, as at any wait.
  if (result.signal) throw TerminationRequested(*result.signal);
  Pause(host, 2);
  screen.SetColor(7, 0);
  screen.Locate(kReportRow, 1);
  screen.PrintLine(std::string(TextScreen::kColumns, ' '));
}

}  // namespace vardek
