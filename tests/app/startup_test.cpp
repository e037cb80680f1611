// The start-up of a whole run: the file, the device search, the comparison line and
// the pause before the form.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/form.hpp"
#include "app_test_support.hpp"
#include "case_name.hpp"
#include "host/fatal_error.hpp"
#include "host/pause.hpp"

namespace vardek::testing {
namespace {

using namespace std::chrono_literals;

class StartUp : public ::testing::Test {
 protected:
  ScopedWorkDir dir_;
};

// The comparison line as the user saw it during the pause, if any was printed.
std::optional<int> ComparisonRow(const TextScreen& screen) {
  for (int row = 3; row <= 25; ++row) {
    if (screen.RowText(row).starts_with("Eeprom VARDEK ")) return row;
  }
  return std::nullopt;
}

struct ComparisonCase {
  const char* name;
  int differing_index;  // -1: the device holds the file's bytes
  std::string_view line;
};

void PrintTo(const ComparisonCase& c, std::ostream* os) {
  *os << c.name;
}

class Comparison : public StartUp, public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(Comparison, LineBelowTheReadOut) {
  const ComparisonCase& test = GetParam();
  WriteParameterFile(SampleImage());
  Bytes eeprom = SampleImage();
  if (test.differing_index >= 0) eeprom[static_cast<std::size_t>(test.differing_index)] ^= 1;
  ProgramRun run(eeprom);
  EXPECT_EQ(run.Run(), std::nullopt);
  ASSERT_EQ(run.state.DevicePort, 1);

  // The last wait before the form is the start-up pause.
  std::optional<TextScreen> during_pause;
  for (const TextScreen& screen : run.host.Snapshots()) {
    if (ComparisonRow(screen)) during_pause = screen;
  }
  ASSERT_TRUE(during_pause);
  const int row = *ComparisonRow(*during_pause);
  EXPECT_EQ(during_pause->RowText(row), std::string(test.line) + Blanks(80 - test.line.size()));
  EXPECT_TRUE(ColoursAre(*during_pause, row, 1, static_cast<int>(test.line.size()), 7, 0));
  EXPECT_EQ(during_pause->RowText(row - 1).substr(0, 23), " Checksum dati corretta");
  EXPECT_EQ(during_pause->CursorRow(), row + 1);
  EXPECT_EQ(during_pause->CursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(Device, Comparison,
                         ::testing::Values(ComparisonCase{"Equal", -1,
                                                          "Eeprom VARDEK uguale a file VAR.DEK"},
                                           ComparisonCase{"FirstByteDiffers", 0,
                                                          "Eeprom VARDEK diversa da file VAR.DEK"},
                                           ComparisonCase{"LastByteDiffers", 63,
                                                          "Eeprom VARDEK diversa da file VAR.DEK"}),
                         test_names::CaseName<ComparisonCase>);

TEST_F(StartUp, NoDeviceNoReadOutNoComparisonLine) {
  WriteParameterFile(SampleImage());
  ProgramRun run;
  EXPECT_EQ(run.Run(), std::nullopt);
  EXPECT_EQ(run.state.DevicePort, 0);
  for (const TextScreen& screen : run.host.Snapshots()) {
    EXPECT_FALSE(ComparisonRow(screen));
    for (int row = 3; row <= 25; ++row) {
      EXPECT_EQ(screen.RowText(row).find("Richiesta dati Eeprom"), std::string::npos);
    }
  }
  // The form is up, with field 1 being edited.
  EXPECT_EQ(Span(run.host.Screen(), kPromptRow, 2, 61), run.state.FieldTable[1].Prompt);
}

TEST_F(StartUp, AKeyEndsThePauseAndIsTheFirstKeyOfTheForm) {
  WriteParameterFile(SampleImage());
  ProgramRun first;
  ASSERT_EQ(first.Run(), std::nullopt);
  const Instant pause_start = first.host.Now() - kTick * PauseTicks(2);

  ProgramRun run;
  run.host.PressAt(pause_start + 1s, keys::kEnter);
  EXPECT_EQ(run.Run(), std::nullopt);
  EXPECT_EQ(run.host.Now(), pause_start + 1s);
  // Enter left field 1 at once: field 2 is the first field the user edits.
  const TextScreen& screen = run.host.Screen();
  EXPECT_EQ(Span(screen, kPromptRow, 2, 61), run.state.FieldTable[2].Prompt);
  EXPECT_TRUE(ColoursAre(screen, 6, 29, 32, 12, 0));
  EXPECT_EQ(run.state.FieldTable[1].Text, "1000");
}

TEST_F(StartUp, KeysTypedDuringTheSearchReachTheFormFirst) {
  WriteParameterFile(SampleImage());
  ProgramRun run;
  run.host.PressNow('7');
  EXPECT_EQ(run.Run(), std::nullopt);
  // Still in field 1's editor, whose window shows the typed digit.
  EXPECT_EQ(Span(run.host.Screen(), kPromptRow, 2, 61), run.state.FieldTable[1].Prompt);
  EXPECT_EQ(Span(run.host.Screen(), 6, 29, 32), "7000");
}

TEST_F(StartUp, MissingParameterFileEndsBeforeTheSearch) {
  ProgramRun run;
  try {
    run.Run();
    FAIL() << "the run went on without DEK.VAR";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.Message(), "File non trovato");
    EXPECT_EQ(error.Subject(), "DEK.VAR");
  }
  EXPECT_EQ(run.host.SimSerial().OpenCount(1), 0);
  EXPECT_EQ(run.host.SimSerial().OpenCount(2), 0);
  EXPECT_NE(run.host.Screen().RowText(1).find("SIMULATORE"), std::string::npos);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(run.host.Screen().RowText(row), Blanks(80));
}

}  // namespace
}  // namespace vardek::testing
