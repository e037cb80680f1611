#include "options/option_help.hpp"

#include <gtest/gtest.h>

#include "options/exit_status.hpp"

namespace vardek {
namespace {

TEST(HelpColumns, AlignsTheMeaningsAndWrapsUnder79Columns) {
  const std::string text =
      HelpColumns({{"-o, --output FILE", "short"},
                   {"    --json", std::string(50, 'a') + " " + std::string(30, 'b') + " " + "c"}});
  EXPECT_EQ(text,
            "  -o, --output FILE  short\n"
            "      --json         " +
                std::string(50, 'a') +
                "\n"
                "                     " +
                std::string(30, 'b') + " c\n");
}

TEST(HelpColumns, BreaksWhereTheTextSaysWithTheGapAsked) {
  EXPECT_EQ(
      HelpColumns({{"--link PATH", "one\ntwo three"}, {"--pace", "four"}}, {.gap = 1, .width = 20}),
      "  --link PATH one\n"
      "              two\n"
      "              three\n"
      "  --pace      four\n");
}

TEST(OptionRows, ListTheOptionsOfTheModeInTheirGroup) {
  std::vector<std::string> lefts;
  for (const HelpRow& row : OptionRows(CliCommand::kRead, OptionGroup::kCommand)) {
    lefts.push_back(row.left);
  }
  EXPECT_EQ(lefts, (std::vector<std::string>{"-o, --output FILE", "-q, --quiet"}));
  lefts.clear();
  for (const HelpRow& row : OptionRows(std::nullopt, OptionGroup::kPort)) {
    lefts.push_back(row.left);
  }
  EXPECT_EQ(lefts, (std::vector<std::string>{"    --com1 PERCORSO", "    --com2 PERCORSO"}));
}

TEST(StatusList, OneStatusALineInAlignedColumns) {
  EXPECT_EQ(StatusList({{exit_status::kSuccess, "riuscito"},
                        {exit_status::kDifferent, "differenze"},
                        {exit_status::kSignalBase, "segnale N"}}),
            "Codici di uscita:\n"
            "  0      riuscito\n"
            "  3      differenze\n"
            "  128+N  segnale N\n");
}

}  // namespace
}  // namespace vardek
