#include "app/screen_reporter.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/pause.hpp"
#include "link/serial_port.hpp"

namespace vardek {

namespace {

constexpr int kReadingPauseSeconds = 2;

constexpr int kTitleRow = 20;
constexpr int kWriteRow = 21;
constexpr int kStatusRow = 22;
constexpr std::string_view kTitle = "Aggiornamento Eeprom VARDEK                                  ";
constexpr std::string_view kAwaiting = "Attesa conferma scrittura            ";
constexpr std::string_view kConfirmed = "Scrittura confermata               ";
constexpr std::string_view kUnconfirmed = "Mancata conferma                    ";

// The row shown for a port that cannot be opened, with the system's cause when it gave
// one, kept to one screen row.
std::string UnavailableText(const std::string& cause) {
  std::string text = "         Periferica non disponibile";
  if (!cause.empty()) text += " (" + cause + ")";
  if (text.size() > TextScreen::kColumns) text.resize(TextScreen::kColumns);
  return text;
}

// A number as the rows show it: a blank (a minus sign when negative), the digits and
// a blank.
std::string NumberText(int number) {
  std::string text(1, number < 0 ? '-' : ' ');
  text += std::to_string(std::abs(number));
  text += ' ';
  return text;
}

}  // namespace

void ScreenReporter::AwaitAnswer(int seconds, const std::function<bool()>& /*complete*/) {
  Pause(host_, seconds);
}

void ScreenReporter::SearchBegins() {
  host_.Screen().ClearRegion();
}

void ScreenReporter::ProbeBegins(int port) {
  host_.Screen().PrintLine("Ricerca VARDEK su " + PortName(port) + ": ");
}

void ScreenReporter::PortUnavailable(int /*port*/, const std::string& cause) {
  host_.Screen().PrintLine(UnavailableText(cause));
}

void ScreenReporter::DeviceFound(int /*port*/) {
  host_.Screen().PrintLine("         VARDEK trovato");
}

void ScreenReporter::SearchEnds(int device_port) {
  if (device_port == 0) host_.Screen().PrintLine("          Nessuna risposta ricevuta");
  Pause(host_, kReadingPauseSeconds);
}

void ScreenReporter::ReadoutRequested() {
  host_.Screen().PrintLine("Richiesta dati Eeprom");
}

void ScreenReporter::ReadoutAwaited() {
  host_.Screen().PrintLine(" Attesa dati");
}

void ScreenReporter::ReadoutReceived() {
  host_.Screen().PrintLine("Esamina dati ricevuti");
}

void ScreenReporter::ReadoutChecked(ReadoutResult result) {
  host_.Screen().PrintLine(result == ReadoutResult::kChecksumRight
                               ? " Checksum dati corretta"
                               : " Checksum dati errata ritenta");
}

void ScreenReporter::ReadoutEnds() {
  Pause(host_, kReadingPauseSeconds);
}

// The rows are drawn in 7 on 0 even when the update runs while the closing screen is
// still being drawn in other colours, which are restored at the end.
void ScreenReporter::UpdateBegins() {
  TextScreen& screen = host_.Screen();
  foreground_ = screen.Foreground();
  background_ = screen.Background();
  screen.SetColor(7, 0);
  PrintRow(kTitleRow, kTitle);
}

void ScreenReporter::ByteConsidered(int /*index*/) {
  BlankRow(kWriteRow);
  BlankRow(kStatusRow);
}

void ScreenReporter::ByteSending(int index, std::int16_t value) {
  PrintRow(kWriteRow, "Aggiorna ind." + NumberText(index) + "  dato" + NumberText(value) + "   ");
}

void ScreenReporter::AckAwaited() {
  PrintRow(kStatusRow, kAwaiting);
}

void ScreenReporter::ByteDone(int /*index*/, std::int16_t /*value*/, bool confirmed) {
  if (confirmed) {
    PrintRow(kStatusRow, kConfirmed);
  } else {
    PrintRow(kStatusRow, kUnconfirmed);
    Pause(host_, kReadingPauseSeconds);
  }
}

void ScreenReporter::UpdateEnds() {
  BlankRow(kTitleRow);
  host_.Screen().SetColor(foreground_, background_);
}

void ScreenReporter::PrintRow(int row, std::string_view text) {
  host_.Screen().Locate(row, 1);
  host_.Screen().PrintLine(text);
}

void ScreenReporter::BlankRow(int row) {
  PrintRow(row, std::string(TextScreen::kColumns, ' '));
}

}  // namespace vardek
