#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vardek {

// The value of one read-out line: leading blanks, tabs and line feeds skipped, then a
// decimal number (optional sign, digits, decimal point and digits) read in single
// precision up to the first character that cannot continue it, rounded half to even
// and clamped to the signed 16-bit range. A text without a number is 0.
std::int16_t LineValue(std::string_view text);
// The same, but nothing for a text without a number (not a digit where it would begin).
std::optional<std::int16_t> LineNumber(std::string_view text);

}  // namespace vardek
