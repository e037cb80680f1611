// The key table learnt from a fake terminal library, and the decoding of input bursts.
// The table: the terminal's own key descriptions first, every common sequence the library
// lacks defined under a number that is free or the same key's, nothing defined over a
// known sequence or a longer one's prefix, every number standing for one key. The
// decoding: keys one by one outside Esc sequences, an Esc sequence or Alt key dropped
// whole, an Esc at the end of a burst or before another Esc the Esc key.

#include <map>
#include <set>
#include <vector>

#include "fuzz_support.hpp"
#include "host/terminal/key_decoder.hpp"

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
  bool InUse(int code) override {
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

std::string CapabilityBytes(FuzzInput& input) {
  const int choice = input.Range(0, 3);
  if (choice == 0) {
    const auto sequences = CommonSequences();
    return std::string(
        sequences[static_cast<std::size_t>(input.Range(0, static_cast<int>(sequences.size()) - 1))]
            .bytes);
  }
  std::string bytes = "\033";
  const int length = input.Range(0, 3);
  for (int i = 0; i < length; ++i) bytes.push_back("[O15;~ACDH"[input.Range(0, 9)]);
  return bytes;
}

FakeCatalogue MakeCatalogue(FuzzInput& input) {
  FakeCatalogue catalogue;
  std::map<std::string, KeyCode> key_of_bytes;
  // The library numbers each capability's key on its own, as curses does.
  int capability_code = 256;
  for (const CapabilityKey& entry : KeyCapabilities()) {
    ++capability_code;
    const int choice = input.Range(0, 3);
    if (choice == 0) continue;
    const std::string bytes = choice == 1 ? std::string() : CapabilityBytes(input);
    // A description gives each key its own bytes; two keys on the same bytes would be a
    // broken description.
    const auto [slot, is_new] = key_of_bytes.try_emplace(bytes, entry.key);
    if (!is_new && slot->second != entry.key) continue;
    catalogue.capabilities.emplace(entry.capability, bytes);
    if (!bytes.empty() && input.Range(0, 3) != 0) {
      catalogue.bound.try_emplace(bytes, capability_code);
    }
  }
  const int keypad = input.Range(0, 2);
  if (keypad == 1) catalogue.capabilities.emplace("smkx", "\033[?1h\033=");
  if (keypad == 2) catalogue.capabilities.emplace("smkx", "\033=");
  for (const SequenceKey& entry : CommonSequences()) {
    if (input.Range(0, 15) == 0) catalogue.refused.emplace(entry.bytes);
  }
  const int others = input.Range(0, 4);
  for (int i = 0; i < others; ++i) catalogue.other_codes.insert(input.Range(256, 300));
  return catalogue;
}

bool CursorKeysInApplicationMode(const FakeCatalogue& catalogue) {
  const auto keypad = catalogue.capabilities.find("smkx");
  const auto left = catalogue.capabilities.find("kcub1");
  return keypad != catalogue.capabilities.end() &&
         keypad->second.find("\033[?1h") != std::string::npos &&
         left != catalogue.capabilities.end() && left->second == "\033OD";
}

// The key a common sequence stands for here.
KeyCode SequenceKeyOf(std::string_view bytes, bool application_mode) {
  if (application_mode && bytes == "\033[D") return keys::kCtrlLeft;
  if (application_mode && bytes == "\033[C") return keys::kCtrlRight;
  return *KeyForSequence(bytes);
}

void CheckTable(const KeyTable& table, const FakeCatalogue& before, const FakeCatalogue& after,
                int first_private_code) {
  std::map<int, KeyCode> expected;
  for (const CapabilityKey& entry : KeyCapabilities()) {
    const auto bytes = before.capabilities.find(entry.capability);
    if (bytes == before.capabilities.end()) continue;
    const auto bound = before.bound.find(bytes->second);
    if (bound != before.bound.end()) expected.try_emplace(bound->second, entry.key);
  }
  const bool application_mode = CursorKeysInApplicationMode(before);
  for (const auto& [bytes, code] : after.defined) {
    const KeyCode key = SequenceKeyOf(bytes, application_mode);
    const bool own_number = expected.contains(code) && expected[code] == key;
    const bool free_number = code >= first_private_code && !before.other_codes.contains(code) &&
                             !expected.contains(code);
    Require(own_number || free_number, "a sequence defined under a number not free for its key");
    const auto [slot, is_new] = expected.try_emplace(code, key);
    Require(is_new || slot->second == key, "one number defined for two keys");
  }
  for (const SequenceKey& entry : CommonSequences()) {
    const std::string bytes(entry.bytes);
    if (before.KnownCode(bytes) == 0 && !before.refused.contains(bytes)) {
      Require(after.bound.contains(bytes), "a common sequence the terminal lacks was not defined");
    }
    const int code = after.KnownCode(bytes);
    if (code > 0) Require(expected.contains(code), "a known common sequence has no key");
  }
  for (int code = 0; code <= 400; ++code) {
    const std::optional<KeyCode> found = table.Find(code);
    const auto wanted = expected.find(code);
    Require(found.has_value() == (wanted != expected.end()), "the table knows other numbers");
    if (found) Require(*found == wanted->second, "a number stands for the wrong key");
  }
}

TerminalInput Character(char32_t c) {
  return {TerminalInput::Kind::kCharacter, static_cast<std::int32_t>(c), false};
}

// A whole sequence that starts with Esc and that no key may come from.
Burst MakeEscapeSequence(FuzzInput& input) {
  Burst sequence{Character(kEscChar)};
  // The alphabet starts with Esc, 'O' and '['.
  const auto any_from = [&input](int first) {
    return Character(kAlphabet[input.Range(first, std::size(kAlphabet) - 1)]);
  };
  switch (input.Range(0, 3)) {
    case 0:
      sequence.push_back(Character('O'));
      sequence.push_back(any_from(1));
      break;
    case 1:
      sequence.push_back(Character('['));
      sequence.push_back(Character('['));
      sequence.push_back(any_from(1));
      break;
    case 2: {
      sequence.push_back(Character('['));
      const int parameters = input.Range(0, 4);
      for (int i = 0; i < parameters; ++i) sequence.push_back(Character(input.Range(0x20, 0x3F)));
      // With no parameters, '[' would make it the Linux console's form.
      const auto final_byte = static_cast<char32_t>(input.Range(0x40, 0x7E));
      sequence.push_back(Character(final_byte == '[' && parameters == 0 ? '~' : final_byte));
      break;
    }
    default:
      if (input.Bool()) {
        sequence.push_back({TerminalInput::Kind::kKey, input.Range(250, 310), input.Bool()});
      } else {
        sequence.push_back(any_from(3));
      }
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

std::vector<KeyCode> Single(const TerminalInput& input, const KeyTable& table) {
  std::optional<KeyCode> key;
  if (input.kind == TerminalInput::Kind::kKey) {
    key = table.Find(input.value);
    if (key && input.ctrl_held) key = WithCtrl(*key);
  } else if (input.value >= 0) {
    key = KeyForCharacter(static_cast<char32_t>(input.value));
  }
  return key ? std::vector<KeyCode>{*key} : std::vector<KeyCode>{};
}

// Whether the burst ends in "ESC O" or "ESC [ [", whose next character the decoder
// takes as the sequence's end even when it is an Esc.
bool EndsInOpenSequence(const Burst& burst) {
  const auto is = [&burst](std::size_t from_end, char32_t c) {
    return burst.size() >= from_end &&
           burst[burst.size() - from_end].kind == TerminalInput::Kind::kCharacter &&
           burst[burst.size() - from_end].value == static_cast<std::int32_t>(c);
  };
  return (is(2, kEscChar) && is(1, 'O')) || (is(3, kEscChar) && is(2, '[') && is(1, '['));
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
      const std::vector<KeyCode> one = Single(element, table);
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
  if (!EndsInOpenSequence(prefix)) {
    const std::vector<KeyCode> decoded = DecodeInput(Join(prefix, esc), table);
    Require(!decoded.empty() && decoded.back() == keys::kEsc,
            "an Esc at the end of a burst was lost");
  }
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
  return 0;
}
