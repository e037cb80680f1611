#include "cli/cli_usage.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace vardek {
namespace {

TEST(CommandUsage, FitsEightyColumnsAndListsOnlyTheStatusesOfItsCommand) {
  const struct {
    CliCommand command;
    std::vector<std::string> statuses;
  } cases[] = {
      {CliCommand::kRead, {"0", "1", "2", "128+N"}},
      {CliCommand::kDiff, {"0", "1", "2", "3", "128+N"}},
      {CliCommand::kWrite, {"0", "1", "2", "3", "4", "128+N"}},
      {CliCommand::kShow, {"0", "1", "2", "128+N"}},
      {CliCommand::kSet, {"0", "1", "2"}},
      {CliCommand::kPorts, {"0", "1", "2", "128+N"}},
      {CliCommand::kTones, {"0", "1", "2", "128+N"}},
      {CliCommand::kPlans, {"0", "1", "2"}},
      {CliCommand::kCheck, {"0", "1", "2", "3", "128+N"}},
  };
  for (const auto& test : cases) {
    const std::string text = CommandUsage(test.command);
    std::istringstream lines(text);
    std::vector<std::string> statuses;
    bool in_statuses = false;
    std::size_t column = 0;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 79U) << line;
      if (in_statuses) {
        const std::size_t end = line.find(' ', 2);
        statuses.push_back(line.substr(2, end - 2));
        // The meanings stand in one column, two blanks after the widest status.
        if (column == 0) column = 2 + test.statuses.back().size() + 2;
        EXPECT_EQ(line.find_first_not_of(' ', end), column) << line;
      }
      in_statuses = in_statuses || line == "Codici di uscita:";
    }
    EXPECT_EQ(statuses, test.statuses) << NameOfCommand(test.command);
  }
}

TEST(CommandUsage, NamesEveryOptionTheCommandTakes) {
  for (const auto& [command, command_name] : kCliCommands) {
    const std::string text = CommandUsage(command);
    for (const ProgramOptionEntry& entry : ProgramOptions()) {
      const std::string name = "--" + std::string(entry.spec.long_name);
      EXPECT_EQ(text.find(name + ' ') != std::string::npos, ModeTakes(command, entry.spec.id))
          << command_name << ' ' << name;
    }
  }
}

}  // namespace
}  // namespace vardek
