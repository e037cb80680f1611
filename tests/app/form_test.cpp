#include "app/form.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/screen_layout.hpp"
#include "app_test_support.hpp"
#include "case_name.hpp"
#include "model/image_codec.hpp"

namespace vardek::testing {
namespace {

class FormRun : public ::testing::Test {
 protected:
  void SetUp() override { Load(SampleImage()); }

  void Load(const Bytes& image) {
    std::copy(image.begin(), image.end(), state_.WorkingImage.begin());
    DecodeImage(state_);
  }

  // True when the form ended; false when it was left waiting for a key.
  bool Run(const std::vector<KeyCode>& keys) {
    for (const KeyCode key : keys) host_.PressWhenIdle(key);
    ShowTitleScreen(host_);
    DrawForm(state_, host_);
    try {
      RunForm(state_, host_);
      return true;
    } catch (const SimHost::Stalled&) {
      return false;
    }
  }

  const FieldEntry& Field(int number) const {
    return state_.FieldTable[static_cast<std::size_t>(number)];
  }
  std::string PromptShown() { return Span(host_.Screen(), kPromptRow, 2, 61); }

  RecordingHost host_;
  ProgramState state_;
};

struct MoveCase {
  const char* name;
  std::vector<KeyCode> keys;
  bool form_ends;
  int field_reached;  // the field visited last, or being edited when the keys ran out
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<KeyCode> Repeated(KeyCode key, int times) {
  return std::vector<KeyCode>(static_cast<std::size_t>(times), key);
}

class FormMoves : public FormRun, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FormMoves, KeyMovesToTheNextField) {
  const MoveCase& move = GetParam();
  EXPECT_EQ(Run(move.keys), move.form_ends);
  EXPECT_EQ(PromptShown(), Field(move.field_reached).Prompt);
}

using namespace keys;

INSTANTIATE_TEST_SUITE_P(
    Table, FormMoves,
    ::testing::Values(MoveCase{"EscOnFirstFieldEnds", {kEsc}, true, 1},
                      MoveCase{"EscOnAMiddleFieldEnds", {kDown, kDown, kEsc}, true, 3},
                      MoveCase{"UpOnFirstFieldGoesToLast", {kUp}, false, 15},
                      MoveCase{"DownOnLastFieldGoesToFirst", {kUp, kDown}, false, 1},
                      MoveCase{"UpGoesBackOne", {kDown, kDown, kUp}, false, 2},
                      MoveCase{"PgUpGoesToFirst", {kDown, kDown, kPgUp}, false, 1},
                      MoveCase{"PgDnGoesToLastWithoutEnding", {kPgDn}, false, 15},
                      MoveCase{"PgDnThenEnterEnds", {kPgDn, kEnter}, true, 15},
                      MoveCase{"EnterWalksThroughTheFields", Repeated(kEnter, 14), false, 15},
                      MoveCase{"EnterOnLastFieldEnds", Repeated(kEnter, 15), true, 15},
                      MoveCase{"F3KeepsTheField", {kDown, kF3}, false, 2},
                      MoveCase{"UnarmedF1KeepsTheField", {kDown, kF1}, false, 2}),
    test_names::CaseName<MoveCase>);

TEST_F(FormRun, PromptRowAndEditorColours) {
  EXPECT_FALSE(Run({}));
  const TextScreen& screen = host_.Snapshots().back();
  EXPECT_EQ(Span(screen, kPromptRow, 2, 61), Field(1).Prompt);
  EXPECT_TRUE(ColoursAre(screen, kPromptRow, 2, 61, 15, 3));
  EXPECT_TRUE(ColoursAre(screen, kPromptRow, 1, 1, 7, 0));
  EXPECT_TRUE(BackgroundIs(screen, kPromptRow, 62, 80, 0));
  // The editor draws its window first in the colours the form leaves it: 7 on 0.
  EXPECT_TRUE(ColoursAre(screen, 6, 29, 32, 7, 0));
}

TEST_F(FormRun, VisitedFieldsAreRedrawnInLightRedCutOrPaddedToWidth) {
  Load(BuildImage({1000, 5, 425, 12345, 4000, 1000, 425, 500, 500, 425, 200, 200, 425}, "", ""));
  EXPECT_TRUE(Run({kDown, kDown, kDown, kEsc}));
  const TextScreen& screen = host_.Screen();
  EXPECT_EQ(Span(screen, 6, 29, 32), "1000");
  EXPECT_TRUE(ColoursAre(screen, 6, 29, 32, 12, 0));
  // "5" padded to the width of 4 also covers the placeholder's second x.
  EXPECT_EQ(Span(screen, 6, 36, 39), "5   ");
  EXPECT_TRUE(ColoursAre(screen, 6, 36, 39, 12, 0));
  // "12345" cut to 4; the fifth digit that DrawForm printed stays as it was.
  EXPECT_EQ(Span(screen, 6, 63, 67), "12345");
  EXPECT_TRUE(ColoursAre(screen, 6, 63, 66, 12, 0));
  EXPECT_TRUE(ColoursAre(screen, 6, 67, 67, 10, 0));
  // Field 5 was never visited.
  EXPECT_TRUE(ColoursAre(screen, 7, 29, 32, 10, 0));
  EXPECT_EQ(Span(screen, 6, 53, 56), "1000");
  EXPECT_TRUE(ColoursAre(screen, 6, 53, 56, 15, 1));
}

TEST_F(FormRun, EveryVisitLeavesToff2Untouched) {
  EXPECT_TRUE(Run(Repeated(kEnter, 15)));
  EXPECT_EQ(Span(host_.Screen(), 6, 53, 56), "1000");
  EXPECT_TRUE(ColoursAre(host_.Screen(), 6, 53, 56, 15, 1));
}

TEST_F(FormRun, EscKeepsTheEditedTextInTheTable) {
  EXPECT_TRUE(Run({kDown, '9', kEsc}));
  EXPECT_EQ(Field(2).Text, "900");
  EXPECT_EQ(Span(host_.Screen(), 6, 36, 39), "900 ");
}

TEST_F(FormRun, ComingBackResumesAtTheCursorLeft) {
  EXPECT_TRUE(Run({kRight, kRight, kDown, kUp, '7', kEsc}));
  EXPECT_EQ(Field(1).Text, "1070");
  EXPECT_EQ(Field(1).CursorPos, 4);
}

TEST_F(FormRun, ComingBackResumesAtTheScrollOffsetLeft) {
  Load(BuildImage({1000, 500, 425, 200, 4000, 1000, 425, 500, 500, 425, 200, 200, 425},
                  "1234567890*#ABCD123", ""));
  // A field admitting more than its window scrolls; the form hands MaxLength through.
  state_.FieldTable[14].MaxLength = 30;
  EXPECT_TRUE(Run({kPgDn, kUp, kEnd, kDown, kUp, '9', kEsc}));
  EXPECT_EQ(Field(14).Text, "1234567890*#ABCD1239");
  EXPECT_GT(Field(14).ScrollOffset, 0);
}

}  // namespace
}  // namespace vardek::testing
