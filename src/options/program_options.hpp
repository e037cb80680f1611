#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/option_parser.hpp"
#include "options/port_options.hpp"

namespace vardek {

// The commands of the command-line mode; none is the interactive program. A command is
// its value here and its name in kCliCommands; src/cli/command_table.cpp says what it
// reads and prints, and the option table below which options it takes.
enum class CliCommand {
  kRead,
  kDiff,
  kWrite,
  kShow,
  kSet,
  kPorts,
  kTones,
  kPlans,
  kCheck,
  kPreview
};

struct CommandName {
  CliCommand command;
  std::string_view name;
};
// In the order the help texts list them.
inline constexpr CommandName kCliCommands[] = {
    {CliCommand::kRead, "read"},       {CliCommand::kDiff, "diff"},   {CliCommand::kWrite, "write"},
    {CliCommand::kShow, "show"},       {CliCommand::kSet, "set"},     {CliCommand::kPorts, "ports"},
    {CliCommand::kTones, "tones"},     {CliCommand::kPlans, "plans"}, {CliCommand::kCheck, "check"},
    {CliCommand::kPreview, "preview"},
};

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
  kOptionPlan,
  kOptionApprox,
  kOptionFormat,
  kOptionTone,
  kOptionSeconds,
  kOptionRate,
  kOptionDigitMs,
  kOptionSvg,
};

// The notations of show --format.
inline constexpr std::string_view kFormatAsterisk = "asterisk";
inline constexpr std::string_view kFormatFreeswitch = "freeswitch";

// The bounds of preview's values: the whole preview is made in memory, so a tone's
// length and the rate are bounded (a 300 s tone at 48000 Hz is about 29 MB of samples).
inline constexpr int kPreviewMaxSeconds = 300;
inline constexpr int kPreviewMinRate = 4000;
inline constexpr int kPreviewMaxRate = 48000;
inline constexpr int kDigitMaxMs = 10000;

// What the options gave; each option of the table sets its own member.
struct OptionValues : PortOptions {
  bool help = false;
  bool version = false;
  std::string output = "-";  // read: "-" for standard output
  bool quiet = false;
  bool dry_run = false;
  bool no_verify = false;
  bool json = false;
  bool force = false;
  bool probe = false;
  std::optional<std::string> log;
  std::optional<std::string> trace;
  std::optional<std::string> port;
  std::optional<double> wait_seconds;
  // set and check: the national plan's code; set: the nearest setting of a tone the device
  // can only approximate.
  std::optional<std::string> plan;
  bool approx = false;
  // show: kFormatAsterisk or kFormatFreeswitch instead of the fields.
  std::optional<std::string> format;
  // preview: the part's English name as given, each tone's length, the sample rate, and
  // each digit's ON and OFF times.
  std::optional<std::string> tone;
  std::optional<int> seconds_ms;
  std::optional<int> rate_hz;
  std::optional<int> digit_on_ms;
  std::optional<int> digit_off_ms;
  // tones: the SVG picture's file, "-" for standard output.
  std::optional<std::string> svg;
};

// Where an option's line stands in a --help text.
enum class OptionGroup { kCommand, kPort, kGeneral };

// The modes that take an option: bit 0 the interactive program, bit 1 + n command n.
using ModeSet = unsigned;
constexpr ModeSet ModeBit(std::optional<CliCommand> mode) {
  return mode ? 2U << static_cast<unsigned>(*mode) : 1U;
}

// One option: its names, what it does to OptionValues, its help and the modes that take
// it.
struct ProgramOptionEntry {
  OptionSpec spec;
  std::string_view value_name = {};  // "PERCORSO" in the help text; empty for a flag
  OptionGroup group = OptionGroup::kCommand;
  ModeSet modes = 0;
  // Its line in --help; `help_in` instead where the text depends on the mode.
  std::string_view help = {};
  std::string (*help_in)(std::optional<CliCommand> mode) = nullptr;
  // Sets the option's member from its value; false when the value is unusable, which
  // `refusal` then names ("secondi non validi dopo --wait: VALUE").
  bool (*store)(OptionValues& values, std::string_view value) = nullptr;
  std::string_view refusal = {};
};

// The table, in the order the help texts list the options.
std::span<const ProgramOptionEntry> ProgramOptions();
// Whether the interactive program (no command) or `command` takes `option`.
bool ModeTakes(std::optional<CliCommand> command, int option);
// The option's line in the --help of the mode.
std::string HelpOf(const ProgramOptionEntry& entry, std::optional<CliCommand> mode);

// The arguments after the program's name, read once for both modes.
struct ProgramArguments {
  // The first operand, when it names a command; the interactive program otherwise.
  std::optional<CliCommand> command;
  OptionValues values;
  // The options given, in their order, however often.
  std::vector<int> given;
  // The operands after the command.
  std::vector<std::string> operands;
  // The first usage error, in Italian; empty when there is none. An error wins over
  // --help and --version.
  std::string error;

  // Whether one of the options given is of the port group (OptionGroup::kPort).
  bool GivesPortOption() const;
};

// One table for both modes (GNU getopt_long with its default ordering: options before
// and after the command, prefixes resolved against every option of vardek). An unknown,
// ambiguous or misused option, one the mode does not take, an empty or unusable value
// or a first operand that is no command is an error. What the operands mean is each
// mode's own reading.
ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments);

// The message of a usage error and the hint that follows it, for standard error:
// "vardek: MESSAGE" and the --help of the command (or of the program) to look at.
std::string UsageErrorText(std::optional<CliCommand> command, std::string_view message);

}  // namespace vardek
