#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/byte_source.hpp"

namespace vardek {

// Takes the decimal number that starts at the source's next byte: an optional sign,
// digits with optional decimals, an optional exponent ("1e2", "2.5E-1"), correctly
// rounded to single precision. Gives nothing when no digit starts there; the bytes
// taken up to the first one that cannot continue the number are gone either way.
std::optional<float> ScanNumber(ByteSource& source);

// A number read from the parameter file as the byte it stands for: rounded to the
// nearest integer (a half to the even neighbour), taken as a 32-bit integer (a value
// beyond that range as its nearest end) and cut to its low 8 bits: 0 to 255.
std::int16_t ReduceToByte(float value);

// Rounded to the nearest integer (a half to the even neighbour), a value beyond -32768
// to 32767 taken as the nearest end: how every number the program reads becomes a signed
// 16-bit value.
std::int16_t RoundToInt16(float value);

// A numeric field's text as a 16-bit value: the number at its start after any blanks
// (0 when there is none), rounded a half to even, a value beyond -32768 to 32767 taken
// as the nearest end.
std::int16_t ReadFieldNumber(std::string_view text);

}  // namespace vardek
