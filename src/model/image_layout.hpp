#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vardek {

// Indices 0 to 63 are the device's EEPROM bytes.
inline constexpr std::size_t kEepromSize = 64;

enum class FieldKind {
  kNumber,  // a 16-bit value in two bytes, low byte first
  kDigits,  // a DTMF string: one digit code a byte, then the end mark
};

// Where one field's value lives in the image, and how many characters the form gives it.
struct FieldLayout {
  FieldKind Kind;
  std::size_t Start;   // the first image index
  std::size_t Size;    // the bytes: a number's two; a DTMF string's most digits and its end mark
  std::int16_t Width;  // the form's columns, for a DTMF string also its most digits

  constexpr std::size_t End() const { return Start + Size; }
};

// The fifteen fields in form order. Every codec, and every name of an image index, reads
// the image through this table.
inline constexpr std::array<FieldLayout, 15> kFieldLayouts = {{
    {FieldKind::kNumber, 0, 2, 4},
    {FieldKind::kNumber, 2, 2, 4},
    {FieldKind::kNumber, 4, 2, 3},
    {FieldKind::kNumber, 6, 2, 4},
    {FieldKind::kNumber, 8, 2, 4},
    {FieldKind::kNumber, 10, 2, 4},
    {FieldKind::kNumber, 12, 2, 3},
    {FieldKind::kNumber, 14, 2, 4},
    {FieldKind::kNumber, 16, 2, 4},
    {FieldKind::kNumber, 18, 2, 3},
    {FieldKind::kNumber, 20, 2, 4},
    {FieldKind::kNumber, 22, 2, 4},
    {FieldKind::kNumber, 24, 2, 3},
    {FieldKind::kDigits, 26, 20, 19},
    {FieldKind::kDigits, 46, 18, 17},
}};

inline constexpr int kFieldCount = static_cast<int>(kFieldLayouts.size());

// Fields are numbered from 1.
constexpr const FieldLayout& LayoutOfField(int number) {
  return kFieldLayouts.at(static_cast<std::size_t>(number - 1));
}

}  // namespace vardek
