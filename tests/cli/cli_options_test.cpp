#include "cli/cli_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vardek {
namespace {

CliParse Parse(std::vector<std::string_view> arguments) {
  return ParseCliRequest(ParseProgramArguments(arguments));
}

TEST(ParseCliRequest, TakesOptionsBeforeAndAfterTheCommand) {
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
  EXPECT_FALSE(request.trace);
  const CliParse traced = Parse({"ports", "--probe", "--trace", "p.trace"});
  ASSERT_TRUE(traced.request) << traced.error;
  EXPECT_EQ(traced.request->trace, "p.trace");
}

TEST(ParseCliRequest, ReadsAFileAndAssignmentsForSet) {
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

TEST(ParseCliRequest, TheToneCommandsTakeAPlanAFormatAndTheDevice) {
  const CliParse plan = Parse({"set", "lab.var", "--plan", "de", "--approx"});
  ASSERT_TRUE(plan.request) << plan.error;
  EXPECT_EQ(plan.request->plan, "de");
  EXPECT_TRUE(plan.request->approx);
  EXPECT_TRUE(plan.request->assignments.empty());
  const CliParse check = Parse({"check", "--port", "/dev/ttyUSB0", "--plan=it", "--json"});
  ASSERT_TRUE(check.request) << check.error;
  EXPECT_TRUE(ReadsDevice(*check.request));
  EXPECT_EQ(check.request->plan, "it");
  const CliParse show = Parse({"show", "lab.var", "--format", "freeswitch"});
  ASSERT_TRUE(show.request) << show.error;
  EXPECT_EQ(show.request->format, "freeswitch");
  EXPECT_FALSE(ReadsDevice(*show.request));
  EXPECT_EQ(show.request->file, "lab.var");
}

// Every option of the port group, the table's own and any added later, sends show to
// the device; the environment's VARDEK_COM1 alone does not.
TEST(ParseCliRequest, EveryPortOptionOfTheTableReadsTheDevice) {
  for (const ProgramOptionEntry& entry : ProgramOptions()) {
    if (entry.group != OptionGroup::kPort || !ModeTakes(CliCommand::kShow, entry.spec.id)) {
      continue;
    }
    const std::string option = "--" + std::string(entry.spec.long_name);
    const CliParse show = Parse({"show", option, "1"});
    ASSERT_TRUE(show.request) << option << ": " << show.error;
    EXPECT_TRUE(ReadsDevice(*show.request)) << option;
    const CliParse two_files = Parse({"diff", "a.var", "b.var", option, "1"});
    EXPECT_FALSE(two_files.request) << option;
  }
}

TEST(ParseCliRequest, DiffTakesASecondFileInsteadOfTheDevice) {
  const CliParse two = Parse({"diff", "a.var", "b.var", "--json"});
  ASSERT_TRUE(two.request) << two.error;
  EXPECT_EQ(two.request->file, "a.var");
  EXPECT_EQ(two.request->other, "b.var");
  const CliParse one = Parse({"diff", "a.var"});
  ASSERT_TRUE(one.request) << one.error;
  EXPECT_FALSE(one.request->other);
}

TEST(ParseCliRequest, DefaultsHelpAndVersion) {
  const CliParse read = Parse({"read"});
  ASSERT_TRUE(read.request);
  EXPECT_EQ(read.request->output, "-");
  EXPECT_EQ(read.request->file, "DEK.VAR");
  // With --help or --version the operands do not matter.
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"set", "--help"}, {"set", "-h"}, {"read", "extra", "-h"}, {"-h", "ports"}}) {
    const CliParse help = Parse(arguments);
    ASSERT_TRUE(help.request) << help.error;
    EXPECT_TRUE(help.request->help) << ::testing::PrintToString(arguments);
  }
  const CliParse version = Parse({"show", "-V"});
  ASSERT_TRUE(version.request) << version.error;
  EXPECT_TRUE(version.request->version);
}

TEST(ParseCliRequest, RefusesWhatTheCommandDoesNotTake) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"read", "--bogus"},
      {"read", "-z"},
      {"read", "--json"},
      {"diff", "-q"},
      {"plans", "--port", "/dev/ttyS0"},
      {"set", "--json", "a=1"},
      {"show", "--approx"},
      {"tones", "--plan", "it"},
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
      {"diff", "a", "b", "c"},
      {"diff", "a", "b", "--port", "/dev/ttyS0"},
      {"diff", "a", "b", "--wait", "1"},
      {"diff", "a", "b", "--trace", "t.log"},
      {"diff", "--com2", "/dev/ttyS1", "a", "b"},
      {"set", "--trace", "t.log", "a=1"},
      {"read", "--trace="},
      {"set"},
      {"set", "file-only"},
      {"set", "=1"},
      {"set", "a=1", "b"},
      {"set", "--help", "--bogus"},
      {"frobnicate"},
  };
  for (const auto& arguments : cases) {
    const CliParse parse = Parse(arguments);
    EXPECT_FALSE(parse.request) << ::testing::PrintToString(arguments);
    EXPECT_FALSE(parse.error.empty()) << ::testing::PrintToString(arguments);
  }
}

TEST(ParseCliRequest, NamesTheOptionAsGiven) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"read", "--bogus"}, "opzione sconosciuta: --bogus"},
      {{"read", "-z"}, "opzione sconosciuta: -z"},
      {{"show", "--json=yes"}, "l'opzione --json non prende valori"},
      {{"read", "-o"}, "manca il file dopo -o"},
      {{"write", "--log"}, "manca il file del registro dopo --log"},
      {{"diff", "-q"}, "l'opzione -q non vale per il comando diff"},
      {{"diff", "--qu"}, "l'opzione --quiet non vale per il comando diff"},
      {{"read", "--wait", "soon"}, "secondi non validi dopo --wait: soon"},
      {{"set", "dtmf1"}, "manca NOME=VALORE"},
      {{"check"}, "manca --plan CODICE"},
      {{"tones", "lab.var", "--port", "/dev/ttyS0"},
       "FILE e le opzioni della porta non vanno insieme"},
      {{"show", "--format", "wav"},
       "formato sconosciuto (asterisk, freeswitch) dopo --format: wav"},
      {{"show", "--format", "asterisk", "--json"}, "--format e --json non vanno insieme"},
      {{"plans", "extra"}, "argomento non previsto: extra"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(Parse(arguments).error, error) << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace vardek
