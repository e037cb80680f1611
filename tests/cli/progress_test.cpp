#include "cli/progress.hpp"

#include <gtest/gtest.h>

#include <string>

#include "captured_stream.hpp"

namespace vardek {
namespace {

// What a Progress writes, collected in memory.
using Captured = testing::CapturedStream;

TEST(Progress, AStepOnATerminalIsCutToItsWidthLessOne) {
  const struct {
    const char* name;
    int columns;
    std::string text;
    std::string shown;
  } cases[] = {
      {"short enough", 40, "Checksum dati corretta", "Checksum dati corretta"},
      {"one column left free", 10, "0123456789", "012345678"},
      {"a multi-byte character is one column", 4, "citt\xc3\xa0!", "cit"},
      {"accents kept whole", 6, "citt\xc3\xa0!", "citt\xc3\xa0"},
      {"unknown width", 0, std::string(100, 'x'), std::string(100, 'x')},
      {"escaped before it is cut", 8, "su \x1b[2J", "su \\033"},
  };
  for (const auto& test : cases) {
    Captured out;
    {
      Progress progress(ProgressMode::kInPlace,
                        ProgressSink{out.Stream(), [&test] { return test.columns; }});
      progress.Step(test.text);
      EXPECT_EQ(out.Text(), "\r" + test.shown + "\x1b[K") << test.name;
    }
    EXPECT_EQ(out.Text(), "\r" + test.shown + "\x1b[K\n") << test.name << ": ended at the end";
  }
}

TEST(Progress, TheWidthIsAskedAgainAtEachStep) {
  Captured out;
  int columns = 80;
  Progress progress(ProgressMode::kInPlace,
                    ProgressSink{out.Stream(), [&columns] { return columns; }});
  progress.Step("Ricerca VARDEK su COM1 (/dev/ttyS0)");
  columns = 11;
  progress.Step("Ricerca VARDEK su COM1 (/dev/ttyS0)");
  EXPECT_EQ(out.Text(),
            "\rRicerca VARDEK su COM1 (/dev/ttyS0)\x1b[K"
            "\rRicerca VA\x1b[K");
}

TEST(Progress, DataOnTheSameTerminalStartsOnALineOfItsOwn) {
  for (const bool shares : {true, false}) {
    Captured out;
    Progress progress(ProgressMode::kInPlace,
                      ProgressSink{out.Stream(), [] { return 80; }, shares});
    progress.Step("Checksum dati corretta");
    progress.BeforeOutput();
    EXPECT_EQ(out.Text(),
              shares ? "\rChecksum dati corretta\x1b[K\n" : "\rChecksum dati corretta\x1b[K")
        << shares;
    progress.BeforeOutput();  // nothing more once the line is ended
    progress.Step("Aggiorna ind. 5 dato 176");
    EXPECT_EQ(out.Text().substr(out.Text().rfind('\r')), "\rAggiorna ind. 5 dato 176\x1b[K");
  }
}

TEST(Progress, MessagesAreWholeAndEscapedOnALineOfTheirOwn) {
  Captured out;
  Progress progress(ProgressMode::kInPlace, ProgressSink{out.Stream(), [] { return 20; }});
  progress.Step("Richiesta dati Eeprom, tentativo 1");
  progress.Message("porta inesistente: COM1 (/dev/tty\nS0\x1b[31m)");
  EXPECT_EQ(out.Text(),
            "\rRichiesta dati Eepr\x1b[K\n"
            "vardek: porta inesistente: COM1 (/dev/tty\\nS0\\033[31m)\n");
}

TEST(Progress, WithoutATerminalEachStepIsALine) {
  Captured out;
  Progress progress(ProgressMode::kLines, ProgressSink{out.Stream(), [] { return 5; }});
  progress.Step("Checksum dati corretta");
  progress.Step("tab\there");
  EXPECT_EQ(out.Text(), "Checksum dati corretta\ntab\\there\n");
}

}  // namespace
}  // namespace vardek
