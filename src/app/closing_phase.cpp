#include "app/closing_phase.hpp"

#include <optional>

#include "app/function_keys.hpp"
#include "app/image_dump.hpp"
#include "app/screen_layout.hpp"
#include "model/image_codec.hpp"

namespace vardek {
namespace {

constexpr int kFarewellRow = 10;
constexpr int kFarewellColumn = 35;

// Sleeps in the host's wait until a key falls due, runs what is due, and so on until
// F10 has run. Actions still due when the end flag is set run before the end.
void IdleUntilEnd(ProgramState& state, Host& host) {
  for (;;) {
    RunDueActions(state, host);
    if (state.EndFlag == -1) return;
    host.WaitUntil(std::nullopt, [&host] { return host.Keys().AnyDue(); });
  }
}

// The soft-key line is left on row 25 of the last screen.
void ShowFinalScreen(Host& host) {
  TextScreen& screen = host.Screen();
  screen.RemoveScrollRegion();
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  screen.ClearScreen();
  screen.Locate(kFarewellRow, kFarewellColumn);
  screen.PrintLine("Ciao");
}

}  // namespace

void RunClosingPhase(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  // Cleared before any key is armed, so an F10 that falls due while the keys are being
  // armed is never undone.
  state.EndFlag = 0;
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  EncodeFields(state);
  screen.ClearRegion();
  ShowImage(state, host);
  ArmFunctionKeys(state, host);
  screen.SetColor(colours::kLightGrey, colours::kBlack);
  IdleUntilEnd(state, host);
  ShowFinalScreen(host);
}

}  // namespace vardek
