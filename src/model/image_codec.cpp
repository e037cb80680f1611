#include "model/image_codec.hpp"

#include <string>

#include "model/field_descriptors.hpp"
#include "model/image_layout.hpp"
#include "model/number_reader.hpp"

namespace vardek {
namespace {

// A code the digit labels do not cover (16 to 254, only from a hand-made or damaged
// file) shows as the digit 0: the code that encoding stores for any character it cannot
// map, so what the form shows is what a save would write.
constexpr std::string_view kUnknownDigitLabel = "0";

// The digits of a DTMF area up to its end mark or its digit limit, the field's width.
std::string DecodeDigits(const ParameterImage& image, const FieldLayout& area) {
  const auto& labels = kFieldDescriptorTable.DigitLabels;
  std::string text;
  for (std::size_t j = 0; j < static_cast<std::size_t>(area.Width); ++j) {
    const std::int16_t code = image[area.Start + j];
    if (code == EndMark) break;
    const bool known = code >= 0 && static_cast<std::size_t>(code) < labels.size();
    text += known ? labels[static_cast<std::size_t>(code)] : kUnknownDigitLabel;
  }
  return text;
}

// One code per character; a text longer than its area's digit limit (the field's width)
// is cut there, so the byte after the last digit is always the end mark.
void EncodeDigits(const std::string& digit_set, std::string_view text, ParameterImage& image,
                  const FieldLayout& area) {
  text = text.substr(0, static_cast<std::size_t>(area.Width));
  for (std::size_t j = 0; j < text.size(); ++j) {
    const std::size_t position = digit_set.find(text[j]);
    image[area.Start + j] = position == std::string::npos ? 0 : static_cast<std::int16_t>(position);
  }
}

}  // namespace

std::int16_t HighByte(std::int16_t value) {
  return static_cast<std::int16_t>(value >> 8);
}

std::int16_t LowByte(std::int16_t value) {
  return static_cast<std::int16_t>(value - 256 * HighByte(value));
}

void DecodeImage(ProgramState& state) {
  const ParameterImage& image = state.WorkingImage;
  for (int i = 1; i <= state.LastField; ++i) {
    const FieldDescriptor& descriptor = kFieldDescriptorTable.Field(i);
    const FieldLayout& layout = LayoutOfField(i);
    FieldEntry& field = state.FieldTable[static_cast<std::size_t>(i)];
    field.CursorPos = 1;
    field.ScrollOffset = 0;
    field.MaxLength = 0;
    field.Prompt = std::string(descriptor.Prompt);
    field.Prompt.resize(kPromptLength, ' ');
    field.Row = descriptor.Row;
    field.Column = descriptor.Column;
    field.Width = layout.Width;
    const auto width = static_cast<std::size_t>(layout.Width);
    if (layout.Kind == FieldKind::kNumber) {
      // 16-bit arithmetic: a sum of 32768 or more reads as that sum minus 65536.
      const auto value =
          static_cast<std::int16_t>(image[layout.Start] + 256 * image[layout.Start + 1]);
      field.Text = std::to_string(value);
      field.Mask = std::string(width, '9');
    } else {
      field.Text = DecodeDigits(image, layout);
      field.Mask = std::string(width, '8');
    }
  }
}

void EncodeFields(ProgramState& state) {
  ParameterImage& image = state.WorkingImage;
  for (std::size_t index = 0; index <= kEepromSize; ++index) image[index] = EndMark;
  for (int i = 1; i <= kFieldCount; ++i) {
    const FieldLayout& layout = LayoutOfField(i);
    const std::string& text = state.FieldTable[static_cast<std::size_t>(i)].Text;
    if (layout.Kind == FieldKind::kNumber) {
      const std::int16_t value = ReadFieldNumber(text);
      image[layout.Start] = LowByte(value);
      image[layout.Start + 1] = HighByte(value);
    } else {
      EncodeDigits(state.DigitSet, text, image, layout);
    }
  }
}

}  // namespace vardek
