#include "model/number_reader.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vardek {
namespace {

// Enough significant digits to round every decimal text correctly to a float: no halfway
// point between two floats has more. Digits beyond them only matter as "something
// non-zero follows", kept as one extra digit 1.
constexpr std::size_t kKeptDigits = 120;
// Exponent digits are added up only this far; any larger exponent already overflows or
// underflows a float.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// The number as 0.<digits> times 10 to the power of `exponent`.
struct DecimalText {
  bool negative = false;
  std::string digits;  // no leading zeros
  bool more_nonzero = false;
  std::int64_t exponent = 0;

  void AddDigit(int c, bool before_point) {
    if (digits.empty() && c == '0') {
      if (!before_point) --exponent;
      return;
    }
    if (before_point) ++exponent;
    if (digits.size() < kKeptDigits) {
      digits.push_back(static_cast<char>(c));
    } else if (c != '0') {
      more_nonzero = true;
    }
  }

  float Value() const {
    float magnitude = 0.0f;
    if (!digits.empty()) {
      const std::string text =
          "0." + digits + (more_nonzero ? "1" : "") + "e" + std::to_string(exponent);
      const std::from_chars_result result =
          std::from_chars(text.data(), text.data() + text.size(), magnitude);
      if (result.ec == std::errc::result_out_of_range) {
        magnitude = exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
      }
    }
    return negative ? -magnitude : magnitude;
  }
};

void TakeDigits(ByteSource& source, DecimalText& number, bool before_point, bool& any) {
  while (IsDigit(source.Peek())) {
    number.AddDigit(source.Peek(), before_point);
    any = true;
    source.Advance();
  }
}

std::int64_t TakeExponent(ByteSource& source) {
  bool negative = false;
  if (source.Peek() == '+' || source.Peek() == '-') {
    negative = source.Peek() == '-';
    source.Advance();
  }
  std::int64_t value = 0;
  while (IsDigit(source.Peek())) {
    if (value < kExponentLimit) value = value * 10 + (source.Peek() - '0');
    source.Advance();
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<float> ScanNumber(ByteSource& source) {
  DecimalText number;
  if (source.Peek() == '+' || source.Peek() == '-') {
    number.negative = source.Peek() == '-';
    source.Advance();
  }
  bool any_digit = false;
  TakeDigits(source, number, true, any_digit);
  if (source.Peek() == '.') {
    source.Advance();
    TakeDigits(source, number, false, any_digit);
  }
  if (!any_digit) return std::nullopt;
  if (source.Peek() == 'e' || source.Peek() == 'E') {
    source.Advance();
    number.exponent += TakeExponent(source);
  }
  return number.Value();
}

// std::nearbyint rounds a half to the even neighbour in the default rounding mode, which
// the program never changes.
std::int16_t ReduceToByte(float value) {
  const float rounded = std::nearbyint(value);
  std::int32_t whole;
  if (rounded >= 2147483648.0f) {
    whole = std::numeric_limits<std::int32_t>::max();
  } else if (rounded < -2147483648.0f) {
    whole = std::numeric_limits<std::int32_t>::min();
  } else {
    whole = static_cast<std::int32_t>(rounded);
  }
  return static_cast<std::uint8_t>(whole);
}

std::int16_t RoundToInt16(float value) {
  const float rounded = std::nearbyint(value);
  if (rounded >= 32767.0f) return std::numeric_limits<std::int16_t>::max();
  if (rounded <= -32768.0f) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(rounded);
}

std::int16_t ReadFieldNumber(std::string_view text) {
  TextSource source(text);
  while (source.Peek() == ' ') source.Advance();
  return RoundToInt16(ScanNumber(source).value_or(0.0f));
}

}  // namespace vardek
