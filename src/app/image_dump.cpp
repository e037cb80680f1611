#include "app/image_dump.hpp"

#include "app/screen_layout.hpp"
#include "model/image_layout.hpp"

namespace vardek {
namespace {

constexpr int kHeadingRow = 3;
constexpr int kHeadingColumn = 26;
constexpr std::size_t kValuePositions = 3;

}  // namespace

std::string FormatImageEntry(std::int16_t value) {
  const std::string digits = std::to_string(value);
  // A value wider than its positions is marked with "%" in front instead of padding.
  std::string entry(1, ' ');
  if (digits.size() > kValuePositions) {
    entry += '%';
  } else {
    entry.append(kValuePositions - digits.size(), ' ');
  }
  entry += digits;
  entry.append(4, ' ');
  return entry;
}

void ShowImage(const ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.Locate(kHeadingRow, kHeadingColumn);
  screen.SetColor(colours::kLightRed);
  screen.PrintLine("Immagine eeprom VARDEK");
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.LineBreak();
  for (std::size_t i = 0; i < kEepromSize; ++i)
    screen.Print(FormatImageEntry(state.WorkingImage[i]));
}

}  // namespace vardek
