#include "host/curses/key_decoder.hpp"

#include "host/cp437.hpp"

namespace vardek {
namespace {

using namespace keys;

// A terminfo key capability and the PC key it stands for.
struct CapabilityKey {
  std::string_view capability;
  KeyCode key;
};

// A byte sequence common terminals send for a key.
struct SequenceKey {
  std::string_view bytes;
  KeyCode key;
};

// The key capabilities read from the terminal's own description. They come first: the
// bytes a description gives a key the program uses are that key, whatever else the same
// bytes could be (vt100's F5 to F10 are the keypad's application codes for 4, 5, 6, ",",
// 7 and 8; a VT102 emulator such as minicom sends them for the PC's F5 to F10).
constexpr CapabilityKey kCapabilities[] = {
    {"kcuu1", kUp},
    {"kcud1", kDown},
    {"kcub1", kLeft},
    {"kcuf1", kRight},
    {"khome", kHome},
    {"kend", kEnd},
    {"kpp", kPgUp},
    {"knp", kPgDn},
    {"kich1", kIns},
    {"kdch1", kDel},
    {"kbs", kBackspace},
    {"kent", kEnter},
    {"kf1", kF1},
    {"kf2", kF2},
    {"kf3", kF3},
    {"kf4", kF4},
    {"kf5", kF5},
    {"kf6", kF6},
    {"kf7", kF7},
    {"kf8", kF8},
    {"kf9", kF9},
    {"kf10", kF10},
    {"kf11", kF11},
    {"kf12", kF12},
    {"kcbt", kShiftTab},
    // VT220's Find and Select sit where a PC has Home and End.
    {"kfnd", kHome},
    {"kslt", kEnd},
    // Ctrl forms: extended capabilities that many descriptions have.
    {"kLFT5", kCtrlLeft},
    {"kRIT5", kCtrlRight},
    {"kHOM5", kCtrlHome},
    {"kEND5", kCtrlEnd},
    {"kPRV5", kCtrlPgUp},
    {"kNXT5", kCtrlPgDn},
};

// The keypad's corners, where a PC keypad has Home, End and the page keys with NumLock
// off. They name keys of the keypad rather than keys of their own, and come after the
// keypad's application codes, whose character wins.
constexpr CapabilityKey kKeypadCorners[] = {
    {"ka1", kHome},
    {"kc1", kEnd},
    {"ka3", kPgUp},
    {"kc3", kPgDn},
};

// The keypad in application mode (smkx holds ESC =: xterm, rxvt, PuTTY, screen, tmux):
// VT100's codes for its character keys, and xterm's for the keypad's "=". Where the
// description gives the same bytes to a key of kCapabilities, that key has them; they win
// over the keypad's corners ka1, ka3, kc1 and kc3 (ESC O w is ka1 in xterm, ESC O p kc1 in
// PuTTY): the digit the key shows, not the Home, End, PgUp or PgDn it stands for with
// NumLock off.
constexpr SequenceKey kKeypadSequences[] = {
    {"\033Oj", '*'}, {"\033Ok", '+'},    {"\033Ol", ','}, {"\033Om", '-'}, {"\033On", '.'},
    {"\033Oo", '/'}, {"\033Op", '0'},    {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'},
    {"\033Ot", '4'}, {"\033Ou", '5'},    {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'},
    {"\033Oy", '9'}, {"\033OM", kEnter}, {"\033OX", '='},
};

// The sequences added where the terminal's description lacks them: xterm, rxvt, PuTTY,
// screen and tmux, and the Linux console.
constexpr SequenceKey kSequences[] = {
    // Cursor keys in normal and in application mode.
    {"\033[A", kUp},
    {"\033[B", kDown},
    {"\033[C", kRight},
    {"\033[D", kLeft},
    {"\033OA", kUp},
    {"\033OB", kDown},
    {"\033OC", kRight},
    {"\033OD", kLeft},
    // Home and End: VT220 and the Linux console, rxvt, xterm in both modes.
    {"\033[1~", kHome},
    {"\033[4~", kEnd},
    {"\033[7~", kHome},
    {"\033[8~", kEnd},
    {"\033[H", kHome},
    {"\033[F", kEnd},
    {"\033OH", kHome},
    {"\033OF", kEnd},
    {"\033[2~", kIns},
    {"\033[3~", kDel},
    {"\033[5~", kPgUp},
    {"\033[6~", kPgDn},
    // F1 to F4: xterm, PuTTY and rxvt; F1 to F5 on the Linux console.
    {"\033OP", kF1},
    {"\033OQ", kF2},
    {"\033OR", kF3},
    {"\033OS", kF4},
    {"\033[11~", kF1},
    {"\033[12~", kF2},
    {"\033[13~", kF3},
    {"\033[14~", kF4},
    {"\033[[A", kF1},
    {"\033[[B", kF2},
    {"\033[[C", kF3},
    {"\033[[D", kF4},
    {"\033[[E", kF5},
    {"\033[15~", kF5},
    {"\033[17~", kF6},
    {"\033[18~", kF7},
    {"\033[19~", kF8},
    {"\033[20~", kF9},
    {"\033[21~", kF10},
    {"\033[23~", kF11},
    {"\033[24~", kF12},
    // Ctrl with Left, Right, Home, End, PgUp, PgDn: xterm, tmux and screen (with its
    // xterm keys), rxvt, and older xterms.
    {"\033[1;5D", kCtrlLeft},
    {"\033[1;5C", kCtrlRight},
    {"\033[1;5H", kCtrlHome},
    {"\033[1;5F", kCtrlEnd},
    {"\033[5;5~", kCtrlPgUp},
    {"\033[6;5~", kCtrlPgDn},
    {"\033[1;5~", kCtrlHome},
    {"\033[4;5~", kCtrlEnd},
    {"\033Od", kCtrlLeft},
    {"\033Oc", kCtrlRight},
    {"\033[7^", kCtrlHome},
    {"\033[8^", kCtrlEnd},
    {"\033[5^", kCtrlPgUp},
    {"\033[6^", kCtrlPgDn},
    {"\033O5D", kCtrlLeft},
    {"\033O5C", kCtrlRight},
    {"\033O5H", kCtrlHome},
    {"\033O5F", kCtrlEnd},
    {"\033[5D", kCtrlLeft},
    {"\033[5C", kCtrlRight},
};

// PuTTY sends Left and Right with Ctrl held as the other cursor mode's sequences. Where
// the description switches the cursor keys to application mode while the program runs
// (smkx with ESC [ ? 1 h) and Left there is ESC O D, a plain Left or Right never sends the
// normal-mode form, which is thus Ctrl-Left or Ctrl-Right.
constexpr SequenceKey kCtrlOtherModeSequences[] = {
    {"\033[D", kCtrlLeft},
    {"\033[C", kCtrlRight},
};

bool CursorKeysInApplicationMode(KeyCatalogue& catalogue) {
  const std::optional<std::string> keypad_on = catalogue.Capability("smkx");
  const std::optional<std::string> left = catalogue.Capability("kcub1");
  return keypad_on && keypad_on->find("\033[?1h") != std::string::npos && left && *left == "\033OD";
}

bool IsCharacter(const TerminalInput& input, char32_t character) {
  return input.kind == TerminalInput::Kind::kCharacter &&
         static_cast<char32_t>(input.value) == character;
}

bool IsCharacterIn(const TerminalInput& input, char32_t first, char32_t last) {
  return input.kind == TerminalInput::Kind::kCharacter && input.value >= 0 &&
         static_cast<char32_t>(input.value) >= first && static_cast<char32_t>(input.value) <= last;
}

// The index of the last element of the sequence that the Esc at `esc` starts, when more
// input follows it in the burst.
std::size_t EndOfEscape(std::span<const TerminalInput> burst, std::size_t esc) {
  const std::size_t next = esc + 1;
  const std::size_t end = burst.size();
  const bool csi = IsCharacter(burst[next], '[');
  if (!csi && !IsCharacter(burst[next], 'O')) return next;  // Alt with a character
  std::size_t at = next + 1;
  if (csi && at < end && IsCharacter(burst[at], '[')) {
    ++at;  // the Linux console's "ESC [ [" and one letter
  } else {
    // CSI, or SS3 (which older xterms send with a modifier, ESC O 5 D): parameter and
    // intermediate bytes, then one final byte.
    while (at < end && IsCharacterIn(burst[at], 0x20, 0x3F)) ++at;
  }
  // Anything else, an Esc above all, cuts the sequence short and is read on its own.
  return at < end && IsCharacterIn(burst[at], 0x40, 0x7E) ? at : at - 1;
}

}  // namespace

std::optional<KeyCode> KeyForCharacter(char32_t character) {
  if (character == 0) return std::nullopt;
  if (character == '\r' || character == '\n') return kEnter;
  if (character == '\b' || character == 0x7F) return kBackspace;
  if (character < 0x80) return static_cast<KeyCode>(character);
  // Only the code page's upper half: its glyphs for 1 to 31 are control codes as keys.
  const std::optional<std::uint8_t> code = UnicodeToCp437(character);
  if (code && *code >= 0x80) return static_cast<KeyCode>(*code);
  return std::nullopt;
}

KeyCode WithCtrl(KeyCode key) {
  switch (key) {
    case kLeft:
      return kCtrlLeft;
    case kRight:
      return kCtrlRight;
    case kHome:
      return kCtrlHome;
    case kEnd:
      return kCtrlEnd;
    case kPgUp:
      return kCtrlPgUp;
    case kPgDn:
      return kCtrlPgDn;
    default:
      return key;
  }
}

KeyTable KeyTable::Learn(KeyCatalogue& catalogue, int first_private_code) {
  KeyTable table;
  std::map<KeyCode, int> code_of_key;
  // The first key learnt for a number keeps it; only a number that stands for the key
  // serves the key's other sequences.
  const auto learn = [&](int code, KeyCode key) {
    if (table.keys_.try_emplace(code, key).first->second == key) {
      code_of_key.try_emplace(key, code);
    }
  };

  int next_private = first_private_code;
  const auto add = [&](const SequenceKey& entry) {
    const std::string bytes(entry.bytes);
    const int known = catalogue.CodeOf(bytes);
    if (known < 0) return;  // would shadow a longer sequence the terminal sends
    if (known > 0) {
      learn(known, entry.key);
      return;
    }
    auto [slot, is_new] = code_of_key.try_emplace(entry.key, 0);
    if (is_new) {
      while (catalogue.InUse(next_private)) ++next_private;
      slot->second = next_private++;
    }
    if (catalogue.Define(bytes, slot->second)) table.keys_.try_emplace(slot->second, entry.key);
  };

  const auto describe = [&](std::span<const CapabilityKey> entries) {
    for (const CapabilityKey& entry : entries) {
      const std::optional<std::string> bytes = catalogue.Capability(entry.capability);
      if (!bytes || bytes->empty()) continue;
      const int code = catalogue.CodeOf(*bytes);
      if (code > 0) learn(code, entry.key);
    }
  };

  describe(kCapabilities);
  for (const SequenceKey& entry : kKeypadSequences) add(entry);
  describe(kKeypadCorners);
  // Before the common sequences, so that these win over the same bytes as plain arrows.
  if (CursorKeysInApplicationMode(catalogue)) {
    for (const SequenceKey& entry : kCtrlOtherModeSequences) add(entry);
  }
  for (const SequenceKey& entry : kSequences) add(entry);
  return table;
}

std::optional<KeyCode> KeyTable::Find(int library_code) const {
  const auto found = keys_.find(library_code);
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

std::vector<KeyCode> DecodeInput(std::span<const TerminalInput> burst, const KeyTable& table) {
  std::vector<KeyCode> decoded;
  for (std::size_t at = 0; at < burst.size(); ++at) {
    const TerminalInput& input = burst[at];
    if (input.kind == TerminalInput::Kind::kKey) {
      if (const std::optional<KeyCode> key = table.Find(input.value)) {
        decoded.push_back(input.ctrl_held ? WithCtrl(*key) : *key);
      }
      continue;
    }
    if (input.kind == TerminalInput::Kind::kUndecoded) {
      decoded.push_back(kUndecodedByte);
      continue;
    }
    if (input.value == kEsc) {
      if (at + 1 == burst.size() || IsCharacter(burst[at + 1], kEsc) ||
          burst[at + 1].kind == TerminalInput::Kind::kKey) {
        decoded.push_back(kEsc);
      } else {
        at = EndOfEscape(burst, at);
      }
      continue;
    }
    if (input.value < 0) continue;
    if (const std::optional<KeyCode> key = KeyForCharacter(static_cast<char32_t>(input.value))) {
      decoded.push_back(*key);
    }
  }
  return decoded;
}

}  // namespace vardek
