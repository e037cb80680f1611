// Decode then encode of the image: the numbers come back as the same EEPROM bytes, each DTMF area
// as its codes up to the end mark (a code without a label as digit 0) and end marks after them;
// indices past the EEPROM are untouched. Fields typed by hand, encoded, decoded and encoded again
// give the same image.

#include "fuzz_support.hpp"
#include "model/image_codec.hpp"
#include "model/image_layout.hpp"

namespace vardek::fuzz {
namespace {

constexpr std::int16_t kDigitCodes = 16;

// The number of two bytes at `k`, as decode and encode give it back.
void ExpectNumber(const ParameterImage& before, const ParameterImage& after, std::size_t k) {
  const auto value = static_cast<std::int16_t>(before[k] + 256 * before[k + 1]);
  Require(after[k] + 256 * after[k + 1] == value, "a number changed through decode and encode");
  // The low byte is 0 to 255, the high byte signed: the same EEPROM bytes either way.
  Require(after[k] >= 0 && after[k] <= 255, "a low byte outside 0 to 255");
  Require(after[k + 1] >= -128 && after[k + 1] <= 127, "a high byte outside -128 to 127");
  if (before[k] >= 0 && before[k] <= 255) {
    Require(after[k] == before[k] && ((after[k + 1] - before[k + 1]) & 0xFF) == 0,
            "a number's EEPROM bytes changed");
  }
}

// What encoding a decoded DTMF area stores: its codes up to the end mark or the digit
// limit, then end marks to the end of the area.
void ExpectDigits(const ParameterImage& before, const ParameterImage& after,
                  const FieldLayout& area) {
  bool ended = false;
  for (std::size_t j = 0; j < area.Size; ++j) {
    const std::int16_t code = before[area.Start + j];
    ended = ended || j == static_cast<std::size_t>(area.Width) || code == EndMark;
    const std::int16_t expected = ended ? EndMark : (code >= 0 && code < kDigitCodes ? code : 0);
    Require(after[area.Start + j] == expected, "a DTMF code did not survive decode and encode");
  }
}

// Every byte a value the file can hold (0 to 255), or any 16-bit value.
ParameterImage ImageOf(FuzzInput& input) {
  const bool bytes_only = input.Bool();
  ParameterImage image{};
  for (std::int16_t& value : image) {
    value = bytes_only ? static_cast<std::int16_t>(input.Byte())
                       : static_cast<std::int16_t>(input.Byte() << 8 | input.Byte());
  }
  return image;
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  FuzzInput input(data, size);

  ProgramState state;
  const ParameterImage before = ImageOf(input);
  state.WorkingImage = before;
  DecodeImage(state);
  EncodeFields(state);
  const ParameterImage& after = state.WorkingImage;
  for (const FieldLayout& layout : kFieldLayouts) {
    if (layout.Kind == FieldKind::kNumber) {
      ExpectNumber(before, after, layout.Start);
    } else {
      ExpectDigits(before, after, layout);
    }
  }
  Require(after[kEepromSize] == EndMark, "the byte after the EEPROM is not an end mark");
  for (std::size_t i = kEepromSize + 1; i < kImageSize; ++i) {
    Require(after[i] == before[i], "encoding touched an index past the EEPROM");
  }

  // Texts as a user could leave them: encoding is a projection.
  for (int i = 1; i <= kLastField; ++i) {
    state.FieldTable[static_cast<std::size_t>(i)].Text = input.Bytes(input.Range(0, 24));
  }
  EncodeFields(state);
  const ParameterImage encoded = state.WorkingImage;
  DecodeImage(state);
  EncodeFields(state);
  Require(state.WorkingImage == encoded, "encode, decode, encode differs from one encode");
  return 0;
}
