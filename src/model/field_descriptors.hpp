#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/image_layout.hpp"

namespace vardek {

// The fixed description of one field of the form; its width is in its FieldLayout.
struct FieldDescriptor {
  std::string_view Prompt;  // 54 characters; the field table pads it to 60
  std::int16_t Row;
  std::int16_t Column;
};

inline constexpr std::size_t kPromptLength = 60;

// The fifteen field descriptors in field order, then the sixteen DTMF digit labels,
// indexed by digit code 0 to 15.
struct FieldDescriptorTable {
  std::array<FieldDescriptor, kFieldLayouts.size()> Fields;
  std::array<std::string_view, 16> DigitLabels;

  // Fields are numbered from 1.
  const FieldDescriptor& Field(int number) const { return Fields.at(number - 1); }
};

extern const FieldDescriptorTable kFieldDescriptorTable;

}  // namespace vardek
