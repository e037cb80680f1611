#include "model/image_codec.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "model/image_layout.hpp"

namespace vardek {
namespace {

// Fields 1 to 13 are numbers, two bytes each from index 0; the DTMF strings follow.
constexpr int kNumberFields = 13;
constexpr std::size_t kDtmf1Start = 26;
constexpr std::size_t kDtmf2Start = 46;

TEST(ImageCodec, HighAndLowByteSplitSixteenBitValues) {
  const struct {
    std::int16_t value, high, low;
  } cases[] = {{0, 0, 0},     {255, 0, 255}, {256, 1, 0},     {1000, 3, 232},   {32767, 127, 255},
               {-1, -1, 255}, {-256, -1, 0}, {-257, -2, 255}, {-32768, -128, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(HighByte(c.value), c.high) << c.value;
    EXPECT_EQ(LowByte(c.value), c.low) << c.value;
  }
}

TEST(ImageCodec, NumericTextsEncodeLowByteFirst) {
  const struct {
    const char* text;
    std::int16_t low, high;
  } cases[] = {
      {"1000", 232, 3},
      {"9999", 15, 39},
      {"0", 0, 0},
      {"", 0, 0},
      {"-1", 255, -1},
      {"-32768", 0, -128},
      {"32767", 255, 127},
      {"12.5", 12, 0},
      {"13.5", 14, 0},
      {"  42", 42, 0},
      {"12ab", 12, 0},
      {"-", 0, 0},
      {"1e2", 100, 0},
      // Beyond 16 bits a value is taken as the nearest end of the range.
      {"99999", 255, 127},
      {"-99999", 0, -128},
      {"1e30", 255, 127},
  };
  for (const auto& c : cases) {
    ProgramState state;
    state.FieldTable[1].Text = c.text;
    EncodeFields(state);
    EXPECT_EQ(state.WorkingImage[0], c.low) << '"' << c.text << '"';
    EXPECT_EQ(state.WorkingImage[1], c.high) << '"' << c.text << '"';
  }
}

TEST(ImageCodec, FieldNumberSelectsItsTwoBytes) {
  ProgramState state;
  for (int i = 1; i <= kNumberFields; ++i) state.FieldTable[i].Text = std::to_string(i * 257);
  EncodeFields(state);
  for (int i = 1; i <= kNumberFields; ++i) {
    EXPECT_EQ(state.WorkingImage[2 * (i - 1)], i) << i;
    EXPECT_EQ(state.WorkingImage[2 * (i - 1) + 1], i) << i;
  }
}

TEST(ImageCodec, NumericBytesDecodeInSixteenBitArithmetic) {
  const struct {
    std::int16_t low, high;
    const char* text;
  } cases[] = {{232, 3, "1000"},   {15, 39, "9999"}, {0, 0, "0"},        {255, 127, "32767"},
               {0, 128, "-32768"}, {255, 255, "-1"}, {0, -128, "-32768"}};
  for (const auto& c : cases) {
    ProgramState state;
    state.WorkingImage[24] = c.low;
    state.WorkingImage[25] = c.high;
    DecodeImage(state);
    EXPECT_EQ(state.FieldTable[13].Text, c.text) << c.low << ' ' << c.high;
  }
}

TEST(ImageCodec, AllZeroImageDecodesToZerosAndResetsEveryColumn) {
  ProgramState state;
  for (int i = 1; i <= 15; ++i) {
    state.FieldTable[i].CursorPos = 4;
    state.FieldTable[i].ScrollOffset = 3;
    state.FieldTable[i].MaxLength = 30;
  }
  DecodeImage(state);
  for (int i = 1; i <= 15; ++i) {
    const FieldEntry& field = state.FieldTable[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(field.Prompt.size(), 60u);
    EXPECT_EQ(field.Prompt.substr(54), std::string(6, ' '));
    EXPECT_EQ(field.Mask, std::string(field.Width, i <= kNumberFields ? '9' : '8'));
    EXPECT_EQ(field.CursorPos, 1);
    EXPECT_EQ(field.ScrollOffset, 0);
    EXPECT_EQ(field.MaxLength, 0);
    if (i <= kNumberFields) {
      EXPECT_EQ(field.Text, "0");
    }
  }
  EXPECT_EQ(state.FieldTable[14].Text, std::string(19, '0'));
  EXPECT_EQ(state.FieldTable[15].Text, std::string(17, '0'));
  EXPECT_EQ(state.FieldTable[16].Prompt, "");
}

TEST(ImageCodec, FieldPlacesFollowTheForm) {
  ProgramState state;
  DecodeImage(state);
  const struct {
    int field, row, column, width;
    const char* prompt;
  } cases[] = {
      {1, 6, 29, 4, "     Pausa1  Tono di centrale   ( 10 - 2000 msec.)    "},
      {4, 6, 63, 4, "     Durata2 Tono di centrale   ( 10 - 2000 msec.)    "},
      {7, 7, 44, 3, "     Frequenza Tono di libero    ( 200 - 900 Hz.)     "},
      {13, 9, 44, 3, "     Frequenza Tono di anomalia  ( 200 - 900 Hz.)     "},
      {14, 12, 29, 19, "  Composizione Num.1  ( 1234567890*#ABCD )            "},
      {15, 13, 29, 17, "  Composizione Num.2  ( 1234567890*#ABCD )            "},
  };
  for (const auto& c : cases) {
    const FieldEntry& field = state.FieldTable[c.field];
    EXPECT_EQ(field.Row, c.row) << c.field;
    EXPECT_EQ(field.Column, c.column) << c.field;
    EXPECT_EQ(field.Width, c.width) << c.field;
    EXPECT_EQ(field.Prompt, std::string(c.prompt) + "      ") << c.field;
  }
}

struct DtmfArea {
  int field;
  std::size_t start;
  std::size_t digits;
};
constexpr DtmfArea kAreas[] = {{14, kDtmf1Start, 19}, {15, kDtmf2Start, 17}};

TEST(ImageCodec, DtmfAreaDecodesUpToEndMarkOrDigitLimit) {
  for (const DtmfArea& area : kAreas) {
    SCOPED_TRACE(area.field);
    ProgramState state;
    auto& image = state.WorkingImage;
    for (std::size_t j = 0; j <= area.digits; ++j) image[area.start + j] = j % 16;
    DecodeImage(state);
    // The byte after the limit (index 45 or 63) holds a digit code but is never read.
    EXPECT_EQ(state.FieldTable[area.field].Text,
              std::string("0123456789*#ABCD0123").substr(0, area.digits));

    image[area.start + 3] = EndMark;
    image[area.start + 5] = EndMark;
    DecodeImage(state);
    EXPECT_EQ(state.FieldTable[area.field].Text, "012");

    image[area.start] = EndMark;
    DecodeImage(state);
    EXPECT_EQ(state.FieldTable[area.field].Text, "");
  }
}

TEST(ImageCodec, CodesWithoutDigitShowAsZeroAndSaveAsZero) {
  ProgramState state;
  const std::int16_t codes[] = {16, 100, 254, 5, EndMark};
  for (std::size_t j = 0; j < std::size(codes); ++j) state.WorkingImage[kDtmf1Start + j] = codes[j];
  DecodeImage(state);
  EXPECT_EQ(state.FieldTable[14].Text, "0005");
  EncodeFields(state);
  EXPECT_EQ(state.WorkingImage[kDtmf1Start + 2], 0);
  EXPECT_EQ(state.WorkingImage[kDtmf1Start + 3], 5);
  EXPECT_EQ(state.WorkingImage[kDtmf1Start + 4], EndMark);
}

TEST(ImageCodec, DtmfTextsEncodeTheirCodesThenEndMarks) {
  const struct {
    const char* text;
    std::vector<std::int16_t> codes;
  } cases[] = {
      {"12#A", {1, 2, 11, 12}},
      {"", {}},
      {"*#ABCD09", {10, 11, 12, 13, 14, 15, 0, 9}},
      // Anything outside the sixteen digits, case included, is stored as the digit 0.
      {"a b?", {0, 0, 0, 0}},
  };
  for (const DtmfArea& area : kAreas) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(area.field) + " \"" + c.text + '"');
      ProgramState state;
      state.FieldTable[area.field].Text = c.text;
      EncodeFields(state);
      for (std::size_t j = 0; j <= area.digits; ++j) {
        const std::int16_t expected = j < c.codes.size() ? c.codes[j] : EndMark;
        EXPECT_EQ(state.WorkingImage[area.start + j], expected) << j;
      }
    }
  }
}

TEST(ImageCodec, OverlongDtmfTextIsCutToTheFieldWidth) {
  for (const DtmfArea& area : kAreas) {
    SCOPED_TRACE(area.field);
    ProgramState state;
    state.FieldTable[area.field].Text = std::string(25, '7');
    EncodeFields(state);
    for (std::size_t j = 0; j < area.digits; ++j) EXPECT_EQ(state.WorkingImage[area.start + j], 7);
    EXPECT_EQ(state.WorkingImage[area.start + area.digits], EndMark);
  }
  ProgramState state;
  state.FieldTable[14].Text = std::string(25, '7');
  EncodeFields(state);
  EXPECT_EQ(state.WorkingImage[kDtmf2Start], EndMark);
}

TEST(ImageCodec, EncodingSetsEndMarksAndLeavesSpareSlots) {
  ProgramState state;
  state.WorkingImage.fill(9);
  state.FieldTable[14].Text = std::string(19, '1');
  state.FieldTable[15].Text = std::string(17, '1');
  EncodeFields(state);
  EXPECT_EQ(state.WorkingImage[45], EndMark);
  EXPECT_EQ(state.WorkingImage[63], EndMark);
  EXPECT_EQ(state.WorkingImage[64], EndMark);
  for (std::size_t index = 65; index < kImageSize; ++index) EXPECT_EQ(state.WorkingImage[index], 9);
}

TEST(ImageCodec, DecodeThenEncodeGivesTheSameBytes) {
  ProgramState state;
  const std::int16_t numeric[26] = {232, 3,   200, 0,   169, 1,   88, 2,   160, 15,  232, 3,   169,
                                    1,   244, 1,   244, 1,   169, 1,  200, 0,   200, 0,   255, 127};
  for (std::size_t k = 0; k < 26; ++k) state.WorkingImage[k] = numeric[k];
  const std::string dtmf1 = "0612345678*#";
  for (std::size_t j = 0; j < 20; ++j)
    state.WorkingImage[kDtmf1Start + j] =
        j < dtmf1.size() ? static_cast<std::int16_t>(state.DigitSet.find(dtmf1[j])) : EndMark;
  for (std::size_t j = 0; j < 18; ++j)
    state.WorkingImage[kDtmf2Start + j] = j < 17 ? static_cast<std::int16_t>(15 - j % 16) : EndMark;
  const ParameterImage before = state.WorkingImage;
  DecodeImage(state);
  EXPECT_EQ(state.FieldTable[14].Text, dtmf1);
  EncodeFields(state);
  for (std::size_t index = 0; index < kEepromSize; ++index)
    EXPECT_EQ(state.WorkingImage[index], before[index]) << index;
}

}  // namespace
}  // namespace vardek
