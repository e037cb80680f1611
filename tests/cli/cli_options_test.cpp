#include "cli/cli_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vardek {
namespace {

CliParse Parse(std::vector<std::string_view> arguments) {
  return ParseCliArguments(arguments);
}

TEST(CommandOfArguments, FindsTheFirstOperandPastOptionValues) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<CliCommand> command;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"--com1", "/dev/ttyUSB0"}, std::nullopt},
      {{"read"}, CliCommand::kRead},
      {{"--com1", "read", "diff"}, CliCommand::kDiff},  // "read" is the value of --com1
      {{"--com1=read", "ports"}, CliCommand::kPorts},
      {{"-q", "write"}, CliCommand::kWrite},
      {{"-o", "show", "read"}, CliCommand::kRead},
      {{"--", "set"}, CliCommand::kSet},
      {{"DEK.VAR", "read"}, std::nullopt},  // the interactive program's usage error
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandOfArguments(c.arguments), c.command) << ::testing::PrintToString(c.arguments);
  }
}

TEST(ParseCliArguments, TakesOptionsBeforeAndAfterTheCommand) {
  const CliParse parse = Parse({"--port", "/dev/ttyUSB0", "write", "rack.var", "--dry-run",
                                "--log=w.log", "-q", "--wait", "2.5", "--json"});
  ASSERT_TRUE(parse.request) << parse.error;
  const CliRequest& request = *parse.request;
  EXPECT_EQ(request.command, CliCommand::kWrite);
  EXPECT_EQ(request.file, "rack.var");
  EXPECT_EQ(request.port, "/dev/ttyUSB0");
  EXPECT_EQ(request.log, "w.log");
  EXPECT_TRUE(request.dry_run && request.quiet && request.json);
  EXPECT_FALSE(request.no_verify);
  EXPECT_EQ(request.wait_seconds, 2.5);
}

TEST(ParseCliArguments, ReadsAFileAndAssignmentsForSet) {
  const CliParse with_file = Parse({"set", "lab.var", "dtmf1=123", "--force", "centrale.freq=425"});
  ASSERT_TRUE(with_file.request) << with_file.error;
  EXPECT_EQ(with_file.request->file, "lab.var");
  EXPECT_TRUE(with_file.request->force);
  EXPECT_EQ(with_file.request->assignments, (std::vector<std::pair<std::string, std::string>>{
                                                {"dtmf1", "123"}, {"centrale.freq", "425"}}));
  const CliParse without = Parse({"set", "dtmf2="});
  ASSERT_TRUE(without.request) << without.error;
  EXPECT_EQ(without.request->file, "DEK.VAR");
  EXPECT_EQ(without.request->assignments.front().second, "");
}

TEST(ParseCliArguments, DefaultsAndHelp) {
  const CliParse read = Parse({"read"});
  ASSERT_TRUE(read.request);
  EXPECT_EQ(read.request->output, "-");
  EXPECT_EQ(read.request->file, "DEK.VAR");
  const CliParse help = Parse({"set", "--help"});
  ASSERT_TRUE(help.request) << help.error;
  EXPECT_TRUE(help.request->help);
}

TEST(ParseCliArguments, RefusesWhatTheCommandDoesNotTake) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"read", "--bogus"},
      {"read", "-z"},
      {"read", "--json"},
      {"diff", "-q"},
      {"show", "--port", "/dev/ttyS0"},
      {"set", "--json", "a=1"},
      {"ports", "--port", "/dev/ttyS0"},
      {"ports", "--wait", "1"},
      {"read", "-o"},
      {"read", "--port"},
      {"read", "--port="},
      {"show", "--json=yes"},
      {"read", "--wait", "x"},
      {"read", "--wait", "-1"},
      {"read", "--wait", "inf"},
      {"read", "more"},
      {"ports", "more"},
      {"show", "a", "b"},
      {"set"},
      {"set", "file-only"},
      {"set", "=1"},
      {"set", "a=1", "b"},
      {"frobnicate"},
  };
  for (const auto& arguments : cases) {
    const CliParse parse = Parse(arguments);
    EXPECT_FALSE(parse.request) << ::testing::PrintToString(arguments);
    EXPECT_FALSE(parse.error.empty()) << ::testing::PrintToString(arguments);
  }
}

TEST(ParseCliArguments, NamesTheOptionAsGiven) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"read", "--bogus"}, "opzione sconosciuta: --bogus"},
      {{"read", "-z"}, "opzione sconosciuta: -z"},
      {{"show", "--json=yes"}, "l'opzione --json non prende valori"},
      {{"read", "-o"}, "manca il valore dopo -o"},
      {{"read", "--log"}, "manca il valore dopo --log"},
      {{"diff", "-q"}, "l'opzione -q non vale per il comando diff"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(Parse(arguments).error, error) << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace vardek
