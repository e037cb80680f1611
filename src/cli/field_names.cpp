#include "cli/field_names.hpp"

#include "model/image_layout.hpp"

namespace vardek {

std::optional<int> FieldNumberOfName(std::string_view name) {
  for (int i = 0; i < kFieldNameCount; ++i) {
    if (kFieldNames[i] == name || kEnglishFieldNames[i] == name) return i + 1;
  }
  return std::nullopt;
}

std::string_view FieldNameOfIndex(std::size_t index) {
  for (int number = 1; number <= kFieldNameCount; ++number) {
    const FieldLayout& layout = LayoutOfField(number);
    if (index >= layout.Start && index < layout.End()) return kFieldNames[number - 1];
  }
  return "-";
}

}  // namespace vardek
