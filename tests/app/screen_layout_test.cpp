#include "app/screen_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app_test_support.hpp"
#include "model/image_codec.hpp"

namespace vardek::testing {
namespace {

constexpr std::array<std::string_view, 12> kExpectedFormRows = {
    "                                                                          ",
    "  ----- Funzione  ------    Toff1  Ton1    Freq     Toff2     Ton2.       ",
    "                            msec.  msec.   Hz.      msec.     msec.       ",
    "  TONO di Centrale          xx     xx      xx       1000      xx          ",
    "  TONO di Numero Libero     xx     xx      xx                             ",
    "  TONO di Numero Occupato   xx     xx      xx                             ",
    "  TONO di Anomalia Linea    xx     xx      xx                             ",
    "                                                                          ",
    "                                                                          ",
    "  COMPOSIZIONE DTMF 1       xxxxxxxxxxxxxxxxxxx                           ",
    "  COMPOSIZIONE DTMF 2       xxxxxxxxxxxxxxx                               ",
    "                                                                          ",
};

TEST(TitleScreen, TitleAndDoubleLineOverTheScrollingRegion) {
  SimHost host;
  host.Screen().SetColor(4, 5);
  host.Screen().PrintLine("left over from before");
  ShowTitleScreen(host);
  const TextScreen& screen = host.Screen();

  EXPECT_EQ(screen.RowText(1),
            Blanks(4 + 15) + "SIMULATORE TONI CENTRALE TELEFONICA  V.0" + Blanks(12 + 9));
  EXPECT_TRUE(ColoursAre(screen, 1, 5, 71, 14, 1));
  EXPECT_TRUE(ColoursAre(screen, 1, 1, 4, 7, 0));
  EXPECT_TRUE(ColoursAre(screen, 1, 72, 80, 7, 0));
  EXPECT_EQ(screen.RowText(2), std::string(80, static_cast<char>(205)));
  EXPECT_TRUE(ColoursAre(screen, 2, 1, 80, 2, 0));
  for (int row = 3; row <= 25; ++row) {
    EXPECT_EQ(screen.RowText(row), Blanks(80)) << "row " << row;
    EXPECT_TRUE(ColoursAre(screen, row, 1, 80, 7, 0));
  }
  EXPECT_EQ(screen.RegionTop(), 3);
  EXPECT_EQ(screen.RegionBottom(), 25);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

TEST(TitleScreen, MessagesScrollBelowTheTitleRows) {
  SimHost host;
  ShowTitleScreen(host);
  for (int i = 0; i < 30; ++i) host.Screen().PrintLine("riga " + std::to_string(i));
  EXPECT_NE(host.Screen().RowText(1).find("SIMULATORE"), std::string::npos);
  EXPECT_EQ(host.Screen().At(2, 40).ch, 205);
  EXPECT_EQ(host.Screen().RowText(24).substr(0, 8), "riga 29 ");
}

class FormDrawing : public ::testing::Test {
 protected:
  void Draw(const Bytes& image) {
    std::copy(image.begin(), image.end(), state_.WorkingImage.begin());
    DecodeImage(state_);
    ShowTitleScreen(host_);
    DrawForm(state_, host_);
  }

  // Every form cell is the form text in bright white on blue, except where a field's
  // text was printed over it in light green on black.
  void ExpectFormWithFieldTexts() {
    const TextScreen& screen = host_.Screen();
    for (int row = 3; row <= 14; ++row) {
      std::string expected(kExpectedFormRows[static_cast<std::size_t>(row - 3)]);
      std::vector<bool> field_cell(75, false);
      for (int number = 1; number <= 15; ++number) {
        const FieldEntry& field = state_.FieldTable[static_cast<std::size_t>(number)];
        if (field.Row != row) continue;
        for (std::size_t i = 0; i < field.Text.size(); ++i) {
          const std::size_t column = static_cast<std::size_t>(field.Column) + i;
          expected[column - 1] = field.Text[i];
          field_cell[column] = true;
        }
      }
      EXPECT_EQ(Span(screen, row, 1, 74), expected) << "row " << row;
      for (int column = 1; column <= 74; ++column) {
        const bool value = field_cell[static_cast<std::size_t>(column)];
        EXPECT_TRUE(ColoursAre(screen, row, column, column, value ? 10 : 15, value ? 0 : 1));
      }
      EXPECT_EQ(Span(screen, row, 75, 80), Blanks(6));
      EXPECT_TRUE(BackgroundIs(screen, row, 75, 80, 0));
    }
  }

  SimHost host_;
  ProgramState state_;
};

TEST_F(FormDrawing, EveryFieldTextOverItsPlaceholder) {
  Draw(SampleImage());
  ExpectFormWithFieldTexts();
  EXPECT_EQ(Span(host_.Screen(), 12, 29, 35), "5551234");
  EXPECT_EQ(host_.Screen().Foreground(), 7);
  EXPECT_EQ(host_.Screen().Background(), 0);
}

TEST_F(FormDrawing, ShortTextLeavesThePlaceholderVisible) {
  Draw(BuildImage({1000, 5, 425, 200, 4000, 1000, 425, 500, 500, 425, 200, 200, 425}, "", "1"));
  ExpectFormWithFieldTexts();
  const TextScreen& screen = host_.Screen();
  EXPECT_EQ(Span(screen, 6, 36, 37), "5x");
  EXPECT_TRUE(ColoursAre(screen, 6, 36, 36, 10, 0));
  EXPECT_TRUE(ColoursAre(screen, 6, 37, 37, 15, 1));
  // An empty DTMF text prints nothing: the whole placeholder stays.
  EXPECT_EQ(Span(screen, 12, 29, 47), std::string(19, 'x'));
  EXPECT_EQ(Span(screen, 13, 29, 44), "1xxxxxxxxxxxxxx ");
}

TEST_F(FormDrawing, LongTextIsPrintedInFullAndToff2StaysFixed) {
  Draw(BuildImage({1000, 500, 425, 12345, 4000, 1000, 425, 500, 500, 425, 200, 200, 425},
                  "1234567890*#ABCD123", "1234567890*#ABCD1"));
  ExpectFormWithFieldTexts();
  const TextScreen& screen = host_.Screen();
  EXPECT_EQ(Span(screen, 6, 63, 67), "12345");
  EXPECT_EQ(Span(screen, 6, 53, 56), "1000");
  EXPECT_TRUE(ColoursAre(screen, 6, 53, 56, 15, 1));
  EXPECT_EQ(Span(screen, 13, 29, 45), "1234567890*#ABCD1");
}

}  // namespace
}  // namespace vardek::testing
