// The key table learnt from a fake terminal library, and the decoding of input bursts.
// The table: nothing defined over a known sequence or a longer one's prefix, definitions
// only under the description's numbers or fresh ones, the table knowing exactly those
// numbers, well-known capabilities and sequences standing for their keys (the
// description's first), every well-known sequence the library lacks defined. The
// decoding: keys one by one outside Esc sequences, an Esc sequence or Alt with a character
// dropped whole, an Esc at the end of a burst or before another Esc the Esc key, printable
// ASCII the key of its own character.

#include <map>
#include <set>
#include <vector>

#include "fuzz_support.hpp"
#include "host/curses/key_decoder.hpp"

namespace vardek::fuzz {
namespace {

using Burst = std::vector<TerminalInput>;

// The library's side: the sequences it knows with their numbers, other numbers it uses,
// and sequences it refuses to define.
class FakeCatalogue : public KeyCatalogue {
 public:
  std::map<std::string, std::string, std::less<>> capabilities;
  std::map<std::string, int> bound;
  std::set<int> other_codes;
  std::set<std::string> refused;
  std::vector<std::pair<std::string, int>> defined;  // the successful definitions

  std::optional<std::string> Capability(std::string_view name) override {
    const auto found = capabilities.find(name);
    if (found == capabilities.end()) return std::nullopt;
    return found->second;
  }
  int CodeOf(const std::string& bytes) override { return KnownCode(bytes); }
  int KnownCode(const std::string& bytes) const {
    if (const auto found = bound.find(bytes); found != bound.end()) return found->second;
    for (const auto& [sequence, code] : bound) {
      if (sequence.size() > bytes.size() && sequence.starts_with(bytes)) return -1;
    }
    return 0;
  }
  bool Define(const std::string& bytes, int code) override {
    Require(CodeOf(bytes) == 0, "a definition over a known sequence or a longer one's prefix");
    Require(code > 0, "a definition with a number that is not positive");
    if (refused.contains(bytes)) return false;
    bound.emplace(bytes, code);
    defined.emplace_back(bytes, code);
    return true;
  }
  bool InUse(int code) override { return UsedCode(code); }
  bool UsedCode(int code) const {
    if (other_codes.contains(code)) return true;
    for (const auto& [sequence, bound_code] : bound) {
      if (bound_code == code) return true;
    }
    return false;
  }
};

constexpr char32_t kEscChar = 27;
constexpr char32_t kAlphabet[] = {kEscChar, 'O',  '[',    '1',    '5',  ';', '~',  'A',
                                  'C',      'D',  'P',    '^',    'a',  ' ', 0x7F, '\r',
                                  0,        0xE9, 0x2591, 0x4E00, '\b', 'd'};

// What every terminal's keys are known to be, whatever else the table holds: these
// capabilities, and these sequences where the description lacks them.
struct KnownKey {
  std::string_view name;  // a capability, or the bytes of a sequence
  KeyCode key;
};
constexpr KnownKey kKnownCapabilities[] = {
    {"kcuu1", keys::kUp},    {"kcud1", keys::kDown},     {"kcub1", keys::kLeft},
    {"kcuf1", keys::kRight}, {"khome", keys::kHome},     {"kend", keys::kEnd},
    {"kpp", keys::kPgUp},    {"knp", keys::kPgDn},       {"kich1", keys::kIns},
    {"kdch1", keys::kDel},   {"kf1", keys::kF1},         {"kf2", keys::kF2},
    {"kf10", keys::kF10},    {"kLFT5", keys::kCtrlLeft}, {"kRIT5", keys::kCtrlRight},
};
constexpr KnownKey kKnownSequences[] = {
    {"\033[A", keys::kUp},          {"\033[B", keys::kDown},         {"\033OA", keys::kUp},
    {"\033[H", keys::kHome},        {"\033[F", keys::kEnd},          {"\033[2~", keys::kIns},
    {"\033[3~", keys::kDel},        {"\033[5~", keys::kPgUp},        {"\033[6~", keys::kPgDn},
    {"\033OP", keys::kF1},          {"\033[11~", keys::kF1},         {"\033[21~", keys::kF10},
    {"\033[1;5D", keys::kCtrlLeft}, {"\033[1;5C", keys::kCtrlRight}, {"\033[[A", keys::kF1},
};

std::string CapabilityBytes(FuzzInput& input) {
  switch (input.Range(0, 3)) {
    case 0:
      return std::string(kKnownSequences[input.Range(0, std::size(kKnownSequences) - 1)].name);
    case 1:
      // The cursor keys in application mode.
      return input.Bool() ? "\033OD" : "\033OC";
    default: {
      std::string bytes = "\033";
      const int length = input.Range(0, 3);
      for (int i = 0; i < length; ++i) bytes.push_back("[O15;~ACDH"[input.Range(0, 9)]);
      return bytes;
    }
  }
}

FakeCatalogue MakeCatalogue(FuzzInput& input) {
  FakeCatalogue catalogue;
  // The library numbers each capability's key on its own, as curses does.
  int capability_code = 256;
  std::set<std::string> taken;
  for (const KnownKey& entry : kKnownCapabilities) {
    ++capability_code;
    const int choice = input.Range(0, 3);
    if (choice == 0) continue;
    const std::string bytes = choice == 1 ? std::string() : CapabilityBytes(input);
    // A description gives each key bytes of its own.
    if (!bytes.empty() && !taken.insert(bytes).second) continue;
    catalogue.capabilities.emplace(entry.name, bytes);
    if (!bytes.empty() && input.Range(0, 3) != 0) catalogue.bound.emplace(bytes, capability_code);
  }
  const int keypad = input.Range(0, 2);
  if (keypad == 1) catalogue.capabilities.emplace("smkx", "\033[?1h\033=");
  if (keypad == 2) catalogue.capabilities.emplace("smkx", "\033=");
  for (const KnownKey& entry : kKnownSequences) {
    if (input.Range(0, 15) == 0) catalogue.refused.emplace(entry.name);
  }
  const int others = input.Range(0, 4);
  for (int i = 0; i < others; ++i) catalogue.other_codes.insert(input.Range(256, 300));
  return catalogue;
}

void CheckTable(const KeyTable& table, const FakeCatalogue& before, const FakeCatalogue& after,
                int first_private_code) {
  std::set<int> capability_codes;
  for (const auto& [name, bytes] : before.capabilities) {
    if (const auto bound = before.bound.find(bytes); bound != before.bound.end()) {
      capability_codes.insert(bound->second);
    }
  }
  std::set<int> private_codes;
  for (const auto& [bytes, code] : after.defined) {
    const bool fresh =
        code >= first_private_code && !before.other_codes.contains(code) && !before.UsedCode(code);
    Require(capability_codes.contains(code) || fresh || private_codes.contains(code),
            "a sequence defined under a number the library uses for something else");
    if (fresh) private_codes.insert(code);
  }
  for (int code = 0; code <= 400; ++code) {
    Require(table.Find(code).has_value() ==
                (capability_codes.contains(code) || private_codes.contains(code)),
            "the table knows other numbers than the description's and its own");
  }
  // The description's own keys first.
  for (const KnownKey& entry : kKnownCapabilities) {
    const auto bytes = before.capabilities.find(entry.name);
    if (bytes == before.capabilities.end()) continue;
    const int code = before.KnownCode(bytes->second);
    if (code > 0) Require(table.Find(code) == entry.key, "a capability's number is another key");
  }
  for (const KnownKey& entry : kKnownSequences) {
    const std::string bytes(entry.name);
    if (before.KnownCode(bytes) != 0 || before.refused.contains(bytes)) continue;
    Require(after.bound.contains(bytes), "a common sequence the terminal lacks was not defined");
    Require(table.Find(after.bound.at(bytes)) == entry.key, "a defined sequence is another key");
  }
}

TerminalInput Character(char32_t c) {
  return {TerminalInput::Kind::kCharacter, static_cast<std::int32_t>(c), false};
}

// A whole sequence that starts with Esc and that no key may come from: SS3, the Linux
// console's function keys, CSI, or Alt with a character.
Burst MakeEscapeSequence(FuzzInput& input) {
  Burst sequence{Character(kEscChar)};
  const auto final_byte = [&input] { return Character(input.Range(0x40, 0x7E)); };
  switch (input.Range(0, 3)) {
    case 0:
      sequence.push_back(Character('O'));
      sequence.push_back(final_byte());
      break;
    case 1:
      sequence.push_back(Character('['));
      sequence.push_back(Character('['));
      sequence.push_back(final_byte());
      break;
    case 2: {
      sequence.push_back(Character('['));
      const int parameters = input.Range(0, 4);
      for (int i = 0; i < parameters; ++i) sequence.push_back(Character(input.Range(0x20, 0x3F)));
      // With no parameters, '[' would make it the Linux console's form.
      const TerminalInput last = final_byte();
      sequence.push_back(last.value == '[' && parameters == 0 ? Character('~') : last);
      break;
    }
    default:
      // The alphabet starts with Esc, 'O' and '['.
      sequence.push_back(Character(kAlphabet[input.Range(3, std::size(kAlphabet) - 1)]));
  }
  return sequence;
}

Burst MakeBurst(FuzzInput& input, std::size_t length) {
  Burst burst;
  for (std::size_t i = 0; i < length && !input.Empty(); ++i) {
    const int choice = input.Range(0, 9);
    if (choice == 9) {
      // An Esc sequence, whole or cut short.
      const Burst sequence = MakeEscapeSequence(input);
      const auto kept = static_cast<std::size_t>(input.Range(1, static_cast<int>(sequence.size())));
      burst.insert(burst.end(), sequence.begin(),
                   sequence.begin() + static_cast<std::ptrdiff_t>(kept));
    } else if (choice < 6) {
      burst.push_back(Character(kAlphabet[input.Range(0, std::size(kAlphabet) - 1)]));
    } else if (choice == 6) {
      burst.push_back({TerminalInput::Kind::kCharacter, input.Range(0, 0x10FFFF) - 1, false});
    } else {
      burst.push_back({TerminalInput::Kind::kKey, input.Range(250, 310), input.Bool()});
    }
  }
  return burst;
}

Burst Join(const Burst& a, const Burst& b) {
  Burst joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

bool HasEsc(const Burst& burst) {
  for (const TerminalInput& input : burst) {
    if (input.kind == TerminalInput::Kind::kCharacter && input.value == 27) return true;
  }
  return false;
}

// Printable ASCII outside Esc sequences is the key of that very character.
void CheckPrintable(FuzzInput& input, const KeyTable& table) {
  Burst text;
  std::vector<KeyCode> keys;
  const int length = input.Range(1, 16);
  for (int i = 0; i < length; ++i) {
    const int c = input.Range(0x20, 0x7E);
    text.push_back(Character(static_cast<char32_t>(c)));
    keys.push_back(c);
  }
  Require(DecodeInput(text, table) == keys, "printable ASCII did not decode to itself");
}

void CheckDecoding(FuzzInput& input, const KeyTable& table) {
  const Burst prefix = MakeBurst(input, input.Range(0, 12));
  const Burst sequence = MakeEscapeSequence(input);
  const Burst rest = MakeBurst(input, input.Range(0, 12));
  const std::vector<KeyCode> decoded_rest = DecodeInput(rest, table);

  for (const KeyCode key : DecodeInput(Join(prefix, rest), table)) {
    Require(key != keys::kNone, "a key 0 decoded");
  }
  if (!HasEsc(prefix)) {
    std::vector<KeyCode> expected;
    for (const TerminalInput& element : prefix) {
      const std::vector<KeyCode> one = DecodeInput(Burst{element}, table);
      expected.insert(expected.end(), one.begin(), one.end());
    }
    Require(DecodeInput(prefix, table) == expected,
            "keys outside Esc sequences decoded otherwise alone");
    expected.insert(expected.end(), decoded_rest.begin(), decoded_rest.end());
    Require(DecodeInput(Join(prefix, rest), table) == expected,
            "a burst split before an Esc decodes otherwise");
  }
  Require(DecodeInput(Join(sequence, rest), table) == decoded_rest,
          "an Esc sequence or Alt key was not dropped whole");

  const Burst esc{Character(kEscChar)};
  const std::vector<KeyCode> decoded = DecodeInput(Join(prefix, esc), table);
  Require(!decoded.empty() && decoded.back() == keys::kEsc,
          "an Esc at the end of a burst was lost");
  std::vector<KeyCode> doubled{keys::kEsc};
  const std::vector<KeyCode> after_esc = DecodeInput(Join(esc, rest), table);
  doubled.insert(doubled.end(), after_esc.begin(), after_esc.end());
  Require(DecodeInput(Join(Join(esc, esc), rest), table) == doubled,
          "an Esc before an Esc is not the Esc key");
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  FuzzInput input(data, size);
  FakeCatalogue catalogue = MakeCatalogue(input);
  const FakeCatalogue before = catalogue;
  const int first_private_code = input.Range(256, 300);
  const KeyTable table = KeyTable::Learn(catalogue, first_private_code);
  CheckTable(table, before, catalogue, first_private_code);
  CheckDecoding(input, table);
  CheckPrintable(input, table);
  return 0;
}
