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

std::string DecodeDigits(const ParameterImage& image, std::size_t start, std::size_t limit) {
  const auto& labels = kFieldDescriptorTable.DigitLabels;
  std::string text;
  for (std::size_t j = 0; j < limit; ++j) {
    const std::int16_t code = image[start + j];
    if (code == EndMark) break;
    const bool known = code >= 0 && static_cast<std::size_t>(code) < labels.size();
    text += known ? labels[static_cast<std::size_t>(code)] : kUnknownDigitLabel;
  }
  return text;
}

// One code per character; a text longer than its area's digit limit (the field's width)
// is cut there, so the byte after the last digit is always the end mark.
void EncodeDigits(const std::string& digit_set, std::string_view text, ParameterImage& image,
                  std::size_t start, std::size_t limit) {
  text = text.substr(0, limit);
  for (std::size_t j = 0; j < text.size(); ++j) {
    const std::size_t position = digit_set.find(text[j]);
    image[start + j] = position == std::string::npos ? 0 : static_cast<std::int16_t>(position);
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
    FieldEntry& field = state.FieldTable[static_cast<std::size_t>(i)];
    field.CursorPos = 1;
    field.ScrollOffset = 0;
    field.MaxLength = 0;
    field.Prompt = std::string(descriptor.Prompt);
    field.Prompt.resize(kPromptLength, ' ');
    field.Row = descriptor.Row;
    field.Column = descriptor.Column;
    field.Width = descriptor.Width;
  }
  for (int i = 1; i <= NumericFieldCount; ++i) {
    const std::size_t k = 2 * static_cast<std::size_t>(i - 1);
    // 16-bit arithmetic: a sum of 32768 or more reads as that sum minus 65536.
    const auto value = static_cast<std::int16_t>(image[k] + 256 * image[k + 1]);
    FieldEntry& field = state.FieldTable[static_cast<std::size_t>(i)];
    field.Text = std::to_string(value);
    field.Mask = std::string(static_cast<std::size_t>(field.Width), '9');
  }
  FieldEntry& dtmf1 = state.FieldTable[14];
  FieldEntry& dtmf2 = state.FieldTable[15];
  dtmf1.Text = DecodeDigits(image, Dtmf1Start, Dtmf1Digits);
  dtmf2.Text = DecodeDigits(image, Dtmf2Start, Dtmf2Digits);
  dtmf1.Mask = std::string(static_cast<std::size_t>(dtmf1.Width), '8');
  dtmf2.Mask = std::string(static_cast<std::size_t>(dtmf2.Width), '8');
}

void EncodeFields(ProgramState& state) {
  ParameterImage& image = state.WorkingImage;
  for (std::size_t index = 0; index <= kEepromSize; ++index) image[index] = EndMark;
  std::size_t p = 0;
  for (int i = 1; i <= NumericFieldCount; ++i) {
    const std::int16_t value = ReadFieldNumber(state.FieldTable[static_cast<std::size_t>(i)].Text);
    image[p++] = LowByte(value);
    image[p++] = HighByte(value);
  }
  EncodeDigits(state.DigitSet, state.FieldTable[14].Text, image, Dtmf1Start, Dtmf1Digits);
  EncodeDigits(state.DigitSet, state.FieldTable[15].Text, image, Dtmf2Start, Dtmf2Digits);
}

}  // namespace vardek
