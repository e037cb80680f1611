#include "link/line_value.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/number_reader.hpp"

namespace vardek {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the run of digits at the start of `text`.
std::size_t DigitRun(std::string_view text) {
  const auto end = std::find_if_not(text.begin(), text.end(), IsDigit);
  return static_cast<std::size_t>(end - text.begin());
}

}  // namespace

std::int16_t LineValue(std::string_view text) {
  return LineNumber(text).value_or(0);
}

std::optional<std::int16_t> LineNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t whole_digits = DigitRun(text);
  std::size_t length = whole_digits;
  std::size_t fraction_digits = 0;
  if (length < text.size() && text[length] == '.') {
    fraction_digits = DigitRun(text.substr(length + 1));
    length += 1 + fraction_digits;
  }
  if (whole_digits + fraction_digits == 0) return std::nullopt;

  // from_chars is independent of the locale, whose decimal separator may be a comma.
  float magnitude = 0.0F;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + length, magnitude, std::chars_format::fixed);
  if (read.ec == std::errc::result_out_of_range) {
    // Beyond single precision: huge when the whole part is not all zeros, else tiny.
    const std::string_view whole = text.substr(0, whole_digits);
    const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
    magnitude = huge ? std::numeric_limits<float>::infinity() : 0.0F;
  }
  return RoundToInt16(negative ? -magnitude : magnitude);
}

}  // namespace vardek
