#include "host/curses/curses_input.hpp"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/curses/terminfo_strings.hpp"
#include "host/curses/typed_text.hpp"

namespace vardek {
namespace {

// Our own key numbers for the sequences we define, well above those curses gives the
// terminal's extended key capabilities (which follow KEY_MAX).
constexpr int kFirstPrivateCode = KEY_MAX + 512;

class CursesCatalogue : public KeyCatalogue {
 public:
  std::optional<std::string> Capability(std::string_view name) override {
    std::string value = TerminfoString(std::string(name).c_str());
    if (value.empty()) return std::nullopt;
    return value;
  }
  int CodeOf(const std::string& bytes) override { return key_defined(bytes.c_str()); }
  bool Define(const std::string& bytes, int code) override {
    return define_key(bytes.c_str(), code) == OK;
  }
  bool InUse(int code) override { return has_key(code) == TRUE; }
};

KeyTable LearnKeys() {
  CursesCatalogue catalogue;
  return KeyTable::Learn(catalogue, kFirstPrivateCode);
}

}  // namespace

CursesInput::CursesInput(bool linux_console) : linux_console_(linux_console), table_(LearnKeys()) {}

bool CursesInput::CtrlHeld() const {
  // The Linux console sends Ctrl-Left and the like as the plain keys; its keyboard
  // driver tells the shift state (subcode 6 of TIOCLINUX; value 4 is Ctrl).
  if (!linux_console_) return false;
  char state = 6;
  if (ioctl(STDIN_FILENO, TIOCLINUX, &state) != 0) return false;
  return (state & 4) != 0;
}

CursesInput::Burst CursesInput::Read() {
  Burst burst;
  std::vector<TerminalInput> inputs;
  // Bytes of typed text, decoded here rather than by the library (see typed_text.hpp).
  std::string text;
  for (;;) {
    const int value = getch();
    if (value == ERR) break;
    if (value == KEY_RESIZE) {
      burst.resized = true;
    } else if (value > 0xFF) {
      AppendTypedText(text, inputs);
      text.clear();
      inputs.push_back({TerminalInput::Kind::kKey, value, CtrlHeld()});
    } else {
      text.push_back(static_cast<char>(value));
    }
  }
  AppendTypedText(text, inputs);
  burst.keys = DecodeInput(inputs, table_);
  return burst;
}

}  // namespace vardek
