#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/option_parser.hpp"

namespace vardek {

// The commands of the command-line mode; none is the interactive program.
enum class CliCommand { kRead, kDiff, kWrite, kShow, kSet, kPorts };
inline constexpr CliCommand kCliCommands[] = {CliCommand::kRead,  CliCommand::kDiff,
                                              CliCommand::kWrite, CliCommand::kShow,
                                              CliCommand::kSet,   CliCommand::kPorts};

std::optional<CliCommand> CommandOfName(std::string_view name);
std::string_view NameOfCommand(CliCommand command);

// Every option of vardek, in either mode.
enum ProgramOption : int {
  kOptionOutput = 'o',
  kOptionQuiet = 'q',
  kOptionHelp = 'h',
  kOptionVersion = 'V',
  kOptionDryRun = 0x100,
  kOptionNoVerify,
  kOptionLog,
  kOptionJson,
  kOptionForce,
  kOptionProbe,
  kOptionPort,
  kOptionCom1,
  kOptionCom2,
  kOptionWait,
  kOptionTrace,
};

// Where an option's line stands in a --help text.
enum class OptionGroup { kCommand, kPort, kGeneral };

struct ProgramOptionEntry {
  OptionSpec spec;
  std::string_view value_name;  // "PERCORSO" in the help text; empty for a flag
  OptionGroup group;
  // The modes that take it: bit 0 the interactive program, bit 1 + n command n.
  unsigned modes;
};

// The table, in the order the help texts list the options.
std::span<const ProgramOptionEntry> ProgramOptions();
// Whether the interactive program (no command) or `command` takes `option`.
bool ModeTakes(std::optional<CliCommand> command, int option);

// The arguments after the program's name, read once for both modes.
struct ProgramArguments {
  // The first operand, when it names a command; the interactive program otherwise.
  std::optional<CliCommand> command;
  // In the order given; -h and -V are not among them.
  std::vector<GivenOption> options;
  // The operands after the command.
  std::vector<std::string> operands;
  bool help = false;
  bool version = false;
  // The first usage error, in Italian; empty when there is none. An error wins over
  // --help and --version.
  std::string error;
};

// One table for both modes (GNU getopt_long with its default ordering: options before
// and after the command, prefixes resolved against every option of vardek). An unknown,
// ambiguous or misused option, one the mode does not take, an empty value or a first
// operand that is no command is an error. What the operands and values mean is each
// mode's own reading.
ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments);

// The message of a usage error and the hint that follows it, for standard error:
// "vardek: MESSAGE" and the --help of the command (or of the program) to look at.
std::string UsageErrorText(std::optional<CliCommand> command, std::string_view message);

}  // namespace vardek
