#include "options/program_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vardek {
namespace {

ProgramArguments Parse(std::vector<std::string_view> arguments) {
  return ParseProgramArguments(arguments);
}

TEST(ProgramArguments, TheFirstOperandIsTheCommand) {
  const struct {
    std::vector<std::string_view> arguments;
    std::optional<CliCommand> command;
  } cases[] = {
      {{}, std::nullopt},
      {{"--com1", "/dev/ttyUSB0"}, std::nullopt},
      {{"read"}, CliCommand::kRead},
      {{"--com1", "read", "diff"}, CliCommand::kDiff},  // "read" is the value of --com1
      {{"--com1=read", "ports"}, CliCommand::kPorts},
      {{"-q", "write"}, CliCommand::kWrite},
      {{"-qo", "show", "read"}, CliCommand::kRead},
      {{"--", "set"}, CliCommand::kSet},
      {{"DEK.VAR", "read"}, std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Parse(test.arguments).command, test.command)
        << ::testing::PrintToString(test.arguments);
  }
}

TEST(ProgramArguments, HelpAndVersionInEveryModeAndAfterACommand) {
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"-h"}, {"--help"}, {"--he"}, {"read", "-h"}, {"-h", "set"}, {"ports", "-qh"}}) {
    const ProgramArguments parsed = Parse(arguments);
    EXPECT_TRUE(parsed.values.help) << ::testing::PrintToString(arguments);
  }
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"-V"}, {"--version"}, {"diff", "-V"}, {"write", "--vers"}}) {
    const ProgramArguments parsed = Parse(arguments);
    EXPECT_TRUE(parsed.values.version && parsed.error.empty())
        << ::testing::PrintToString(arguments);
  }
}

TEST(ProgramArguments, EachModeTakesItsOwnOptions) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string error;
  } cases[] = {
      {{"--com1=/dev/ttyUSB0"}, ""},
      {{"--port", "/dev/ttyUSB0"}, "l'opzione --port vale solo con un comando"},
      {{"--json"}, "l'opzione --json vale solo con un comando"},
      {{"show", "-q"}, "l'opzione -q non vale per il comando show"},
      {{"--probe", "read"}, "l'opzione --probe non vale per il comando read"},
      {{"write", "--force", "--port=/dev/ttyS0"}, ""},
      {{"raed"}, "comando sconosciuto: raed"},
      {{"read", "--port="}, "manca il percorso dopo --port"},
      {{"read", "--p", "x"}, "opzione ambigua: --p (puo' essere --probe, --plan, --port)"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Parse(test.arguments).error, test.error) << ::testing::PrintToString(test.arguments);
  }
}

TEST(UsageErrorText, TheHintNamesTheCommand) {
  EXPECT_EQ(UsageErrorText(CliCommand::kRead, "opzione sconosciuta: -z"),
            "vardek: opzione sconosciuta: -z\n"
            "Usare \"vardek read --help\" per l'uso del comando.\n");
  EXPECT_EQ(UsageErrorText(std::nullopt, "opzione sconosciuta: --\x1b[2J"),
            "vardek: opzione sconosciuta: --\\033[2J\n"
            "Usare \"vardek --help\" per l'elenco delle opzioni.\n");
}

}  // namespace
}  // namespace vardek
