#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fatal_report.hpp"

namespace vardek {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(ParseProgramArguments(arguments));
}

TEST(CommandLineParsing, ActionsAndPaths) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> com1;
    std::optional<std::string> com2;
  } cases[] = {
      {{}, Action::kRun, {}, {}},
      {{"--com1", "/dev/pts/4"}, Action::kRun, "/dev/pts/4", {}},
      {{"--com2", "/tmp/link", "--com1", "/dev/ttyUSB0"},
       Action::kRun,
       "/dev/ttyUSB0",
       "/tmp/link"},
      {{"--com1", "/a", "--com1", "/b"}, Action::kRun, "/b", {}},
      {{"--help"}, Action::kHelp, {}, {}},
      {{"--version"}, Action::kVersion, {}, {}},
      {{"--version", "--help"}, Action::kHelp, {}, {}},
      {{"--com1", "/a", "--version"}, Action::kVersion, "/a", {}},
      // The GNU forms.
      {{"-h"}, Action::kHelp, {}, {}},
      {{"-V"}, Action::kVersion, {}, {}},
      {{"--com1=/dev/ttyS4"}, Action::kRun, "/dev/ttyS4", {}},
      {{"--com2=/dev/ttyUSB0", "--vers"}, Action::kVersion, {}, "/dev/ttyUSB0"},
  };
  for (const auto& test : cases) {
    const CommandLine parsed = Parse(test.arguments);
    EXPECT_EQ(parsed.action, test.action) << ::testing::PrintToString(test.arguments);
    EXPECT_EQ(parsed.com1, test.com1);
    EXPECT_EQ(parsed.com2, test.com2);
  }
}

TEST(CommandLineParsing, AnythingElseIsAUsageError) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"DEK.VAR"},           {"--com3", "/a"}, {"--com1"}, {"--com2", ""},   {"--com1="},
      {"--help", "--bogus"}, {"--com", "/a"},  {"--json"}, {"--port", "/a"},
  };
  for (const auto& arguments : cases) {
    const CommandLine parsed = Parse(arguments);
    EXPECT_EQ(parsed.action, Action::kUsageError) << ::testing::PrintToString(arguments);
    EXPECT_FALSE(parsed.error.empty());
  }
  EXPECT_EQ(Parse({"-x"}).error, "opzione sconosciuta: -x");
  EXPECT_EQ(Parse({"--com1"}).error, "manca il percorso dopo --com1");
}

TEST(UsageText, NamesEveryOptionAndVariable) {
  const std::string text = UsageText();
  for (const char* word : {"--com1 PERCORSO", "--com2 PERCORSO", "--help", "--version",
                           "VARDEK_COM1", "VARDEK_COM2", "/dev/ttyS0", "/dev/ttyS1"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST(FatalReportText, CauseSubjectAndDetail) {
  EXPECT_EQ(FatalReport(FatalError("File non trovato", "DEK.VAR", "No such file or directory")),
            "vardek: errore fatale: File non trovato: DEK.VAR (No such file or directory)\n");
  EXPECT_EQ(FatalReport(FatalError("Input oltre la fine del file", "DEK.VAR")),
            "vardek: errore fatale: Input oltre la fine del file: DEK.VAR\n");
  EXPECT_EQ(FatalReport(FatalError("Periferica non disponibile", "")),
            "vardek: errore fatale: Periferica non disponibile\n");
}

}  // namespace
}  // namespace vardek
