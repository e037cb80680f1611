// The closing screen: the image dump, the help rows, the soft-key line, and the final
// screen after F10.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "app/image_dump.hpp"
#include "app_test_support.hpp"
#include "case_name.hpp"

namespace vardek::testing {
namespace {

class ClosingScreen : public ::testing::Test {
 protected:
  ScopedWorkDir dir_;
};

std::string PlainEntry(int value) {
  char entry[16];
  std::snprintf(entry, sizeof entry, " %3d    ", value);
  return entry;
}

TEST(ImageEntry, EightColumnsOrThePercentForm) {
  const struct {
    std::int16_t value;
    std::string_view entry;
  } cases[] = {
      {0, "   0    "},      {7, "   7    "},          {255, " 255    "},
      {-1, "  -1    "},     {-99, " -99    "},        {-100, " %-100    "},
      {-128, " %-128    "}, {-32768, " %-32768    "}, {1000, " %1000    "},
  };
  for (const auto& test : cases) EXPECT_EQ(FormatImageEntry(test.value), test.entry) << test.value;
}

TEST_F(ClosingScreen, ImageDumpShowsTheEncodedFieldsTenARow) {
  WriteParameterFile(SampleImage());
  ProgramRun run;
  run.host.TypeWhenIdle("12");
  run.host.PressWhenIdle(keys::kEsc);
  EXPECT_EQ(run.Run(), std::nullopt);

  Bytes expected = SampleImage();
  expected[0] = 176;  // 1200
  expected[1] = 4;
  const TextScreen& screen = run.host.Screen();
  EXPECT_EQ(screen.RowText(3), Blanks(25) + "Immagine eeprom VARDEK" + Blanks(33));
  EXPECT_TRUE(ColoursAre(screen, 3, 26, 47, 12, 0));
  EXPECT_EQ(screen.RowText(4), Blanks(80));
  for (int row = 5; row <= 11; ++row) {
    std::string line;
    for (std::size_t i = static_cast<std::size_t>(row - 5) * 10;
         i < std::min<std::size_t>(64, static_cast<std::size_t>(row - 4) * 10); ++i) {
      line += PlainEntry(expected[i]);
    }
    line.resize(80, ' ');
    EXPECT_EQ(screen.RowText(row), line) << "row " << row;
    EXPECT_TRUE(ColoursAre(screen, row, 1, 80, 7, 0));
  }
  // Values 60 to 63, the end marks after the second DTMF string, fill columns 1 to 32.
  EXPECT_EQ(screen.RowText(11), " 255     255     255     255    " + Blanks(48));
  EXPECT_EQ(screen.RowText(12), Blanks(80));
  EXPECT_EQ(run.state.WorkingImage[64], 255);
}

TEST_F(ClosingScreen, AValueTooWideForThreePositionsShiftsTheRest) {
  // -32768 in field 1 encodes to bytes 0 and -128.
  WriteParameterFile(
      BuildImage({32768, 500, 425, 200, 4000, 1000, 425, 500, 500, 425, 200, 200, 425}, "", ""));
  ProgramRun run;
  run.host.PressWhenIdle(keys::kEsc);
  EXPECT_EQ(run.Run(), std::nullopt);
  const TextScreen& screen = run.host.Screen();
  EXPECT_EQ(screen.RowText(5).substr(0, 34),
            std::string("   0    ") + " %-128    " + " 244    " + "   1    ");
  // Two columns of shift: the tenth value (15, from the 4000 of field 5) has its last two
  // blanks on row 6, and the eleventh starts at column 3.
  EXPECT_EQ(screen.RowText(5).substr(74), "  15  ");
  EXPECT_EQ(screen.RowText(6).substr(0, 10), "   232    ");
}

struct HelpCase {
  const char* name;
  bool device;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpRows : public ClosingScreen, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpRows, HelpRowsAndSoftKeyLine) {
  const bool device = GetParam().device;
  WriteParameterFile(SampleImage());
  ProgramRun run = device ? ProgramRun(SampleImage()) : ProgramRun();
  run.host.PressWhenIdle(keys::kEsc);
  EXPECT_EQ(run.Run(), std::nullopt);
  const TextScreen& screen = run.host.Screen();

  const std::string f1 = "F1  Copia parametri attuali sul file DEK.VAR";
  const std::string f2 = "F2  Invia parametri attuali a VARDEK";
  const std::string f10 = "F10  Termina programma";
  EXPECT_EQ(screen.RowText(20), Blanks(9) + f1 + Blanks(71 - f1.size()));
  EXPECT_TRUE(ColoursAre(screen, 20, 10, 9 + static_cast<int>(f1.size()), 14, 0));
  if (device) {
    EXPECT_EQ(screen.RowText(21), Blanks(9) + f2 + Blanks(71 - f2.size()));
    EXPECT_TRUE(ColoursAre(screen, 21, 10, 9 + static_cast<int>(f2.size()), 14, 0));
  } else {
    EXPECT_EQ(screen.RowText(21), Blanks(80));
  }
  EXPECT_EQ(screen.RowText(22), Blanks(9) + f10 + Blanks(71 - f10.size()));
  EXPECT_TRUE(ColoursAre(screen, 22, 10, 9 + static_cast<int>(f10.size()), 14, 0));

  EXPECT_TRUE(screen.KeyLineShown());
  EXPECT_EQ(screen.RowText(25), std::string("1 Save  2") + (device ? " Send " : "      ") +
                                    " 3       4       5       6       7       8       9       10 "
                                    "Fine ");
  EXPECT_TRUE(ColoursAre(screen, 25, 1, 1, 14, 0));
  EXPECT_TRUE(ColoursAre(screen, 25, 2, 7, 0, 7));
  EXPECT_TRUE(ColoursAre(screen, 25, 8, 9, 14, 0));
  EXPECT_TRUE(device ? ColoursAre(screen, 25, 10, 15, 0, 7)
                     : ColoursAre(screen, 25, 10, 15, 14, 0));
  EXPECT_TRUE(ColoursAre(screen, 25, 16, 74, 14, 0));
  EXPECT_TRUE(ColoursAre(screen, 25, 75, 79, 0, 7));
  EXPECT_TRUE(ColoursAre(screen, 25, 80, 80, 14, 0));

  EXPECT_TRUE(run.host.Keys().IsArmed(keys::kF1));
  EXPECT_EQ(run.host.Keys().IsArmed(keys::kF2), device);
  EXPECT_TRUE(run.host.Keys().IsArmed(keys::kF10));
}

INSTANTIATE_TEST_SUITE_P(Closing, HelpRows,
                         ::testing::Values(HelpCase{"WithDevice", true},
                                           HelpCase{"WithoutDevice", false}),
                         test_names::CaseName<HelpCase>);

TEST_F(ClosingScreen, F10EndsWithCiaoAndTheKeyLineStays) {
  WriteParameterFile(SampleImage());
  ProgramRun run;
  run.host.PressWhenIdle({keys::kEsc, keys::kF10});
  EXPECT_EQ(run.Run(), 0);
  const TextScreen& screen = run.host.Screen();
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(screen.RowText(row), row == 10 ? Blanks(34) + "Ciao" + Blanks(42) : Blanks(80))
        << "row " << row;
    EXPECT_TRUE(ColoursAre(screen, row, 1, 80, 7, 0));
  }
  EXPECT_TRUE(screen.KeyLineShown());
  EXPECT_EQ(screen.RowText(25).substr(0, 9), "1 Save  2");
  EXPECT_EQ(screen.RegionTop(), 1);
  EXPECT_EQ(screen.RegionBottom(), 25);
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // F10 alone saves nothing.
  EXPECT_EQ(ReadParameterFile(), ValuesOf(SampleImage()));
  EXPECT_EQ(run.SaveCount(), 0);
}

}  // namespace
}  // namespace vardek::testing
