#include "model/item_reader.hpp"

#include <optional>

#include "host/fatal_error.hpp"
#include "model/number_reader.hpp"
#include "model/param_file.hpp"

namespace vardek {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}

bool EndsItem(int c) {
  return c < 0 || IsBlank(c) || c == ',' || c == kCarriageReturn || c == kLineFeed;
}

void SkipBlanks(ByteSource& source) {
  while (IsBlank(source.Peek())) source.Advance();
}

// Blanks after an item, then a comma or a line end if one follows. A line end is a
// carriage return with the line feed after it, or a line feed alone.
void SkipSeparator(ByteSource& source) {
  SkipBlanks(source);
  const int c = source.Peek();
  if (c == ',' || c == kLineFeed) {
    source.Advance();
  } else if (c == kCarriageReturn) {
    source.Advance();
    if (source.Peek() == kLineFeed) source.Advance();
  }
}

// The item's byte value; nothing when it does not start with a number (it reads as 0).
std::optional<std::int16_t> ReadItem(ByteSource& source) {
  SkipBlanks(source);
  if (source.AtEnd()) throw FatalError("Input oltre la fine del file", kParameterFileName);
  const std::optional<float> number = ScanNumber(source);
  // Whatever follows the number inside the item (letters, a second point, NUL bytes)
  // is not part of it.
  while (!EndsItem(source.Peek())) source.Advance();
  SkipSeparator(source);
  if (!number) return std::nullopt;
  return ReduceToByte(*number);
}

}  // namespace

ItemCount ReadParameterItems(ByteSource& source, ParameterImage& image) {
  ItemCount count;
  for (; !source.AtEnd(); ++count.items) {
    const std::optional<std::int16_t> value = ReadItem(source);
    if (value) ++count.numbers;
    if (count.items < image.size()) image[count.items] = value.value_or(0);
  }
  return count;
}

}  // namespace vardek
