#include "app/function_keys.hpp"

#include <array>
#include <string_view>

#include "app/file_save.hpp"
#include "app/screen_layout.hpp"
#include "app/screen_link.hpp"

namespace vardek {
namespace {

void EndAction(ProgramState& state, Host& /*host*/) {
  state.EndFlag = -1;
}

// The three trapped keys: what they are bound to, how they are labelled and described.
struct FunctionKey {
  KeyCode code;
  int number;  // its cell on the soft-key line
  std::string_view label;
  int help_row;
  std::string_view help_text;
  bool needs_device;
  void (*action)(ProgramState&, Host&);
};

constexpr std::array<FunctionKey, 3> kFunctionKeys = {{
    {keys::kF1, 1, " Save", 20, "F1  Copia parametri attuali sul file DEK.VAR", false,
     SaveParameterFileOnScreen},
    {keys::kF2, 2, " Send", 21, "F2  Invia parametri attuali a VARDEK", true, UpdateDevice},
    {keys::kF10, 10, " Fine", 22, "F10  Termina programma", false, EndAction},
}};

const FunctionKey* FindKey(KeyCode code) {
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

}  // namespace

void ArmFunctionKeys(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.SetColor(colours::kYellow, colours::kBlack);
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.needs_device && state.DevicePort == 0) continue;
    screen.SetKeyLabel(key.number, key.label);
    host.Keys().Arm(key.code);
    screen.Locate(key.help_row, kHelpColumn);
    screen.PrintLine(key.help_text);
    RunDueActions(state, host);
    // An action leaves its own colours behind; the help rows stay yellow.
    screen.SetColor(colours::kYellow, colours::kBlack);
  }
  screen.ShowKeyLine();
}

void RunDueActions(ProgramState& state, Host& host) {
  for (KeyCode code = host.Keys().TakeDue(); code != keys::kNone; code = host.Keys().TakeDue()) {
    if (const FunctionKey* key = FindKey(code)) key->action(state, host);
  }
}

}  // namespace vardek
