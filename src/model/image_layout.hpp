#pragma once

#include <cstddef>

namespace vardek {

// Where the fifteen parameters live in the 64-byte image. Fields 1 to 13 take two bytes
// each, low byte first, from index 0; the two DTMF strings follow.
inline constexpr int NumericFieldCount = 13;
inline constexpr std::size_t Dtmf1Start = 26;
inline constexpr std::size_t Dtmf2Start = 46;
// The most digits each DTMF area holds; one more byte after them keeps the end mark.
inline constexpr std::size_t Dtmf1Digits = 19;
inline constexpr std::size_t Dtmf2Digits = 17;
// Indices 0 to 63 are the device's EEPROM bytes.
inline constexpr std::size_t kEepromSize = 64;

}  // namespace vardek
