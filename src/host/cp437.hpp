#pragma once

#include <cstdint>
#include <optional>

namespace vardek {

// Code page 437, the PC's character set, against Unicode.

// The Unicode character a code page 437 code shows, with the PC's glyphs for the codes
// 1 to 31 and 127. Code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a Unicode character; none when the code page lacks it.
// A blank is 32, never 0.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// A plain ASCII stand-in for a code page 437 code, for terminals that cannot show
// Unicode: letters lose their accents, the double line 205 becomes '=', the light shade
// 176 becomes ':', box corners '+', solid blocks '#'.
char Cp437ToAscii(std::uint8_t code);

}  // namespace vardek
