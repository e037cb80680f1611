/*
 * Parses with std::from_chars and takes the number only when no character is left over, so "12x",
 * empty text and overflow give nothing.
 */
#include "options/whole_number.hpp"

#include <charconv>

namespace vardek {

std::optional<long> WholeNumberIn(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace vardek
