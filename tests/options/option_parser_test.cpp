#include "options/option_parser.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vardek {
namespace {

enum : int { kOut = 'o', kQuiet = 'q', kVerbose = 'v', kCom1 = 0x100, kCom2, kColour, kDry };

constexpr OptionSpec kTable[] = {
    {kOut, 'o', "output", true, "il file"},  {kQuiet, 'q', "quiet", false, {}},
    {kVerbose, 'v', "verbose", false, {}},   {kCom1, 0, "com1", true, "il percorso"},
    {kCom2, 0, "com2", true, "il percorso"}, {kColour, 0, "colour", false, {}},
    {kColour, 0, "color", false, {}},        {kDry, 0, "dry-run", false, {}},
};

// The options as "NAME=VALUE" (or NAME alone for a flag) and the operands, or the error.
struct Outcome {
  std::vector<std::string> options;
  std::vector<std::string> operands;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << ::testing::PrintToString(outcome.options) << " "
       << ::testing::PrintToString(outcome.operands) << " \"" << outcome.error << "\"";
}

Outcome Parse(std::vector<std::string_view> arguments) {
  const ParsedOptions parsed = ParseOptions(arguments, kTable);
  Outcome outcome{{}, parsed.operands, parsed.error};
  for (const GivenOption& option : parsed.options) {
    const bool flag =
        option.id == kQuiet || option.id == kVerbose || option.id == kColour || option.id == kDry;
    outcome.options.push_back(flag ? option.name : option.name + "=" + option.value);
  }
  return outcome;
}

TEST(OptionParser, BehavesAsGetoptLong) {
  const struct {
    const char* name;
    std::vector<std::string_view> arguments;
    Outcome outcome;
  } cases[] = {
      {"nothing", {}, {}},
      {"operands and options mixed",
       {"a", "-q", "b", "--dry-run"},
       {{"-q", "--dry-run"}, {"a", "b"}, ""}},
      {"grouped short options", {"-qv"}, {{"-q", "-v"}, {}, ""}},
      {"a group ending in one that takes a value",
       {"-qo", "out.var"},
       {{"-q", "-o=out.var"}, {}, ""}},
      {"the rest of the group is the value", {"-qoout.var"}, {{"-q", "-o=out.var"}, {}, ""}},
      {"a value that looks like an option", {"-o", "-q"}, {{"-o=-q"}, {}, ""}},
      {"a long value after =", {"--output=x.var"}, {{"--output=x.var"}, {}, ""}},
      {"a long value as the next argument",
       {"--com1", "/dev/ttyS4"},
       {{"--com1=/dev/ttyS4"}, {}, ""}},
      {"an empty value after =", {"--com1="}, {{"--com1="}, {}, ""}},
      {"an unambiguous prefix", {"--out", "x", "--dry"}, {{"--output=x", "--dry-run"}, {}, ""}},
      {"a prefix with =", {"--ou=x"}, {{"--output=x"}, {}, ""}},
      {"two names of one option", {"--col"}, {{"--colour"}, {}, ""}},
      {"an exact name that is also a prefix", {"--color"}, {{"--color"}, {}, ""}},
      {"dash dash ends the options", {"-q", "--", "-v", "--com1"}, {{"-q"}, {"-v", "--com1"}, ""}},
      {"a lone dash is an operand", {"-", "-q"}, {{"-q"}, {"-"}, ""}},
      {"an ambiguous prefix",
       {"--com", "x"},
       {{}, {"x"}, "opzione ambigua: --com (puo' essere --com1, --com2)"}},
      {"an unknown long option", {"--bogus=1", "a"}, {{}, {"a"}, "opzione sconosciuta: --bogus"}},
      {"an unknown short option in a group", {"-qz"}, {{"-q"}, {}, "opzione sconosciuta: -z"}},
      {"a flag given a value", {"--quiet=yes"}, {{}, {}, "l'opzione --quiet non prende valori"}},
      {"a flag's prefix given a value",
       {"--qu=yes"},
       {{}, {}, "l'opzione --quiet non prende valori"}},
      {"a missing short value", {"-o"}, {{}, {}, "manca il file dopo -o"}},
      {"a missing long value", {"a", "--com2"}, {{}, {"a"}, "manca il percorso dopo --com2"}},
      {"only the first error", {"--x", "-z"}, {{}, {}, "opzione sconosciuta: --x"}},
      {"two dashes and = alone", {"--=a"}, {{}, {}, "opzione sconosciuta: --"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Parse(test.arguments), test.outcome) << test.name;
  }
}

// The reader's items as "option NAME=VALUE", "operand TEXT" or "error ARGUMENT", in order.
std::vector<std::string> Items(std::vector<std::string_view> arguments) {
  std::vector<std::string> items;
  OptionReader reader(arguments, kTable);
  while (const std::optional<OptionItem> item = reader.Next()) {
    if (const auto* option = std::get_if<GivenOption>(&*item)) {
      items.push_back("option " + option->name + "=" + option->value);
    } else if (const auto* operand = std::get_if<GivenOperand>(&*item)) {
      items.push_back("operand " + operand->text);
    } else {
      items.push_back("error " + std::get<OptionError>(*item).argument);
    }
  }
  return items;
}

TEST(OptionReader, GivesOptionsOperandsAndErrorsInTheirOrder) {
  EXPECT_EQ(Items({"a", "--bogus=1", "-qzo", "x", "--com1", "p", "--", "-v"}),
            (std::vector<std::string>{"operand a", "error --bogus=1", "option -q=", "error -qzo",
                                      "option -o=x", "option --com1=p", "operand -v"}));
  // The error keeps the option for a missing or unwanted value.
  const std::vector<std::string_view> arguments = {"--qu=1"};
  OptionReader reader(arguments, kTable);
  const std::optional<OptionItem> item = reader.Next();
  ASSERT_TRUE(item && std::holds_alternative<OptionError>(*item));
  const OptionError& error = std::get<OptionError>(*item);
  EXPECT_EQ(error.kind, OptionError::Kind::kUnwantedValue);
  EXPECT_EQ(error.name, "--quiet");
  ASSERT_NE(error.spec, nullptr);
  EXPECT_EQ(error.spec->id, kQuiet);
}

}  // namespace
}  // namespace vardek
