#include "host/hex_digits.hpp"

#include <charconv>

namespace vardek {

std::string TwoHexDigits(unsigned byte, HexCase letters) {
  const char* digits = letters == HexCase::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  return {digits[(byte >> 4) & 0xFU], digits[byte & 0xFU]};
}

std::optional<int> HexByteValue(std::string_view digits) {
  unsigned value = 0;
  const char* end = digits.data() + digits.size();
  // from_chars takes no sign or prefix in base 16, so only digits pass.
  const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
  if (digits.size() != 2 || error != std::errc() || stop != end) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace vardek
