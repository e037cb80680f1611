#include "app/screen_layout.hpp"

#include <array>
#include <string>
#include <string_view>

namespace vardek {
namespace {

constexpr std::string_view kTitle =
    "               SIMULATORE TONI CENTRALE TELEFONICA  V.0            ";
constexpr int kTitleColumn = 5;
constexpr char kDoubleLine = static_cast<char>(205);

// Rows 3 to 14. The runs of "x" are placeholders under the fields; the "1000" under
// Toff2 is fixed text, not a field.
constexpr std::array<std::string_view, 12> kFormRows = {
    "                                                                          ",
    "  ----- Funzione  ------    Toff1  Ton1    Freq     Toff2     Ton2.       ",
    "                            msec.  msec.   Hz.      msec.     msec.       ",
    "  TONO di Centrale          xx     xx      xx       1000      xx          ",
    "  TONO di Numero Libero     xx     xx      xx                             ",
    "  TONO di Numero Occupato   xx     xx      xx                             ",
    "  TONO di Anomalia Linea    xx     xx      xx                             ",
    "                                                                          ",
    "                                                                          ",
    "  COMPOSIZIONE DTMF 1       xxxxxxxxxxxxxxxxxxx                           ",
    "  COMPOSIZIONE DTMF 2       xxxxxxxxxxxxxxx                               ",
    "                                                                          ",
};

}  // namespace

void ShowTitleScreen(Host& host) {
  TextScreen& screen = host.Screen();
  screen.RemoveScrollRegion();
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.ClearScreen();
  screen.SetColor(colours::kYellow, colours::kBlue);
  screen.Locate(1, kTitleColumn);
  screen.PrintLine(kTitle);
  screen.SetColor(colours::kGreen, colours::kBlack);
  screen.Locate(2, 1);
  screen.PrintLine(std::string(TextScreen::kColumns, kDoubleLine));
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.SetScrollRegion(kScrollTop, kScrollBottom);
}

void DrawFormBackground(Host& host) {
  TextScreen& screen = host.Screen();
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.ClearRegion();
  screen.SetColor(colours::kBrightWhite, colours::kBlue);
  for (const std::string_view row : kFormRows) screen.PrintLine(row);
  screen.SetColor(colours::kLightGrey, colours::kBlack);
}

void DrawForm(const ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  DrawFormBackground(host);
  for (int number = 1; number <= state.LastField; ++number) {
    const FieldEntry& field = state.FieldTable[static_cast<std::size_t>(number)];
    screen.SetColor(colours::kLightGreen, colours::kBlack);
    screen.Locate(field.Row, field.Column);
    // In full: a short text leaves the rest of its placeholder visible.
    screen.PrintLine(field.Text);
  }
  screen.SetColor(colours::kLightGrey, colours::kBlack);
}

}  // namespace vardek
