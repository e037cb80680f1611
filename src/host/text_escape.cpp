#include "host/text_escape.hpp"

#include "host/hex_digits.hpp"

namespace vardek {
namespace {

void AppendHex(std::string& text, unsigned char byte) {
  text += "\\x";
  text += TwoHexDigits(byte, HexCase::kLower);
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string EscapeControls(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes.front());
    std::size_t taken = 1;
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == 0x1B) {
      text += "\\033";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(text, c);
    } else if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (const std::size_t length = Utf8SequenceLength(bytes); length != 0) {
      // U+0080 to U+009F are C2 80 to C2 9F: controls, which some terminals obey.
      const bool c1 = c == 0xC2 && static_cast<unsigned char>(bytes[1]) <= 0x9F;
      for (std::size_t i = 0; i < length; ++i) {
        if (c1) {
          AppendHex(text, static_cast<unsigned char>(bytes[i]));
        } else {
          text += bytes[i];
        }
      }
      taken = length;
    } else {
      AppendHex(text, c);
    }
    bytes.remove_prefix(taken);
  }
  return text;
}

}  // namespace vardek
