#include "host/curses/typed_text.hpp"

#include <cwchar>

namespace vardek {

void AppendTypedText(std::string_view bytes, std::vector<TerminalInput>& inputs) {
  std::mbstate_t state{};
  while (!bytes.empty()) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
      // Not a character, or one cut short: the first byte stands for itself.
      inputs.push_back({TerminalInput::Kind::kUndecoded, static_cast<unsigned char>(bytes[0])});
      state = std::mbstate_t{};
      bytes.remove_prefix(1);
      continue;
    }
    inputs.push_back({TerminalInput::Kind::kCharacter, static_cast<std::int32_t>(character)});
    bytes.remove_prefix(length == 0 ? 1 : length);  // 0: the NUL character
  }
}

}  // namespace vardek
