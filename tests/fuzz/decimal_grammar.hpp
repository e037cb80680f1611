#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vardek::fuzz {

// The decimal numbers the program reads, matched by hand so that the C library's strtof
// can stand as the reference for their value: an optional sign, digits with an optional
// point and decimals (at least one digit in all), and where allowed an exponent.
struct DecimalMatch {
  std::size_t taken = 0;  // the bytes the reader consumes, a number or not
  std::string number;     // the text of the number for strtof; empty when there is none
};

inline DecimalMatch MatchDecimal(std::string_view text, bool with_exponent) {
  const auto is_digit = [&text](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  const auto is_sign = [&text](std::size_t i) {
    return i < text.size() && (text[i] == '+' || text[i] == '-');
  };
  std::size_t i = 0;
  std::size_t digits = 0;
  if (is_sign(i)) ++i;
  for (; is_digit(i); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; is_digit(i); ++i) ++digits;
  }
  DecimalMatch match;
  match.taken = i;
  if (digits == 0) return match;
  std::size_t number_end = i;
  if (with_exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (is_sign(i)) ++i;
    const std::size_t exponent_digits_start = i;
    while (is_digit(i)) ++i;
    // "1e" and "1e-" are the number 1 with the letter and sign taken.
    if (i > exponent_digits_start) number_end = i;
    match.taken = i;
  }
  match.number = std::string(text.substr(0, number_end));
  return match;
}

// The value of a matched number, correctly rounded to single precision.
inline float ReferenceValue(const DecimalMatch& match) {
  return match.number.empty() ? 0.0f : std::strtof(match.number.c_str(), nullptr);
}

// A parameter file's number as its byte: rounded half to even, as a 32-bit integer
// clamped to that range, cut to its low 8 bits.
inline std::int16_t ReferenceByte(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  const double clamped = std::fmin(std::fmax(rounded, -2147483648.0), 2147483647.0);
  return static_cast<std::int16_t>(static_cast<std::int64_t>(clamped) & 0xFF);
}

}  // namespace vardek::fuzz
