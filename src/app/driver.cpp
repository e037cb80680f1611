#include "app/driver.hpp"

#include "app/closing_phase.hpp"
#include "app/form.hpp"
#include "app/screen_layout.hpp"
#include "app/screen_link.hpp"
#include "host/pause.hpp"
#include "link/readout.hpp"
#include "model/param_file.hpp"
#include "options/exit_status.hpp"

namespace vardek {
namespace {

constexpr int kStartPauseSeconds = 2;

// Reads the device's EEPROM and says, below the read-out's messages, whether it holds
// what the file holds.
void CompareDeviceWithFile(ProgramState& state, Host& host) {
  ReadDeviceImage(state, host);
  CompareImages(state);
  TextScreen& screen = host.Screen();
  if (screen.CursorColumn() != 1) screen.LineBreak();
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.PrintLine(state.ImagesEqual != 0 ? "Eeprom VARDEK uguale a file VAR.DEK"
                                          : "Eeprom VARDEK diversa da file VAR.DEK");
}

}  // namespace

int RunProgram(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.HideKeyLine();
  screen.ClearScreen();
  // F1, F2 and F10 are bound through the function-key table and stay unarmed until the
  // closing phase: until then they are ordinary keys.
  ShowTitleScreen(host);
  LoadParameterFile(state, host.Files());
  FindDevice(state, host);
  if (state.DevicePort != 0) CompareDeviceWithFile(state, host);
  // A key that ends the pause stays in the buffer: it is the first key of field 1.
  Pause(host, kStartPauseSeconds);
  DrawForm(state, host);
  RunForm(state, host);
  RunClosingPhase(state, host);
  return exit_status::kSuccess;
}

}  // namespace vardek
