// The read-out line conversion against the C library's strtof on its grammar (blanks, tabs
// and line feeds skipped, sign, digits, point and decimals, no exponent), rounded half to
// even and clamped to 16 bits.

#include <algorithm>
#include <cmath>

#include "decimal_grammar.hpp"
#include "fuzz_support.hpp"
#include "link/line_value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n"), text.size()));

  const float rounded = std::nearbyint(ReferenceValue(MatchDecimal(text, false)));
  const auto expected = static_cast<std::int16_t>(std::clamp(rounded, -32768.0f, 32767.0f));
  Require(
      vardek::LineValue(std::string_view(reinterpret_cast<const char*>(data), size)) == expected,
      "LineValue differs from strtof");
  return 0;
}
