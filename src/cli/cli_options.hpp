#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardek {

enum class CliCommand { kRead, kDiff, kWrite, kShow, kSet, kPorts };

// The command a name stands for.
std::optional<CliCommand> CommandOfName(std::string_view name);
std::string_view NameOfCommand(CliCommand command);

// The command named by the first operand of the arguments after the program's name, if
// it names one: that selects the command-line mode. Options before it are skipped with
// their values.
std::optional<CliCommand> CommandOfArguments(std::span<const std::string_view> arguments);

// What a command-line run is asked to do.
struct CliRequest {
  CliCommand command = CliCommand::kRead;
  bool help = false;
  std::string file = "DEK.VAR";
  // read: "-" for standard output.
  std::string output = "-";
  bool dry_run = false;
  bool no_verify = false;
  bool json = false;
  bool quiet = false;
  bool force = false;
  bool probe = false;
  std::optional<std::string> log;
  std::optional<std::string> trace;
  std::optional<std::string> port;
  std::optional<std::string> com1;
  std::optional<std::string> com2;
  std::optional<double> wait_seconds;
  // set: NAME=VALUE in the order given.
  std::vector<std::pair<std::string, std::string>> assignments;
};

struct CliParse {
  std::optional<CliRequest> request;
  // When there is no request: what was wrong, in Italian.
  std::string error;
};

// The arguments after the program's name, options anywhere (GNU getopt_long with
// permutation; "--" ends them). An unknown option, one the command does not take, a bad
// value, a missing or extra operand is an error.
CliParse ParseCliArguments(std::span<const std::string_view> arguments);

}  // namespace vardek
