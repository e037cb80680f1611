#include "host/curses/typed_text.hpp"

#include <algorithm>
#include <cwchar>

namespace vardek {
namespace {

// How many bytes the UTF-8 character that `lead` begins has; 1 for a byte that begins none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The bytes of one key that is no character of the locale: a UTF-8 lead byte with the
// continuation bytes behind it (an é from a UTF-8 terminal under LANG=C is one key, refused
// with one beep), else the byte alone.
std::size_t UndecodedLength(std::string_view bytes) {
  const std::size_t length =
      std::min(Utf8Length(static_cast<unsigned char>(bytes[0])), bytes.size());
  std::size_t end = 1;
  while (end < length && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
  return end;
}

}  // namespace

void AppendTypedText(std::string_view bytes, std::vector<TerminalInput>& inputs) {
  std::mbstate_t state{};
  while (!bytes.empty()) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
      // Not a character, or one cut short: it stands for itself, by its first byte.
      inputs.push_back({TerminalInput::Kind::kUndecoded, static_cast<unsigned char>(bytes[0])});
      state = std::mbstate_t{};
      bytes.remove_prefix(UndecodedLength(bytes));
      continue;
    }
    inputs.push_back({TerminalInput::Kind::kCharacter, static_cast<std::int32_t>(character)});
    bytes.remove_prefix(length == 0 ? 1 : length);  // 0: the NUL character
  }
}

}  // namespace vardek
