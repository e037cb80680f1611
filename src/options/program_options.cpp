#include "options/program_options.hpp"

#include <array>

#include "host/text_escape.hpp"

namespace vardek {
namespace {

constexpr std::array<std::pair<std::string_view, CliCommand>, 6> kCommandNames = {{
    {"read", CliCommand::kRead},
    {"diff", CliCommand::kDiff},
    {"write", CliCommand::kWrite},
    {"show", CliCommand::kShow},
    {"set", CliCommand::kSet},
    {"ports", CliCommand::kPorts},
}};

constexpr unsigned kInteractive = 1U;
constexpr unsigned Bit(CliCommand command) {
  return 2U << static_cast<unsigned>(command);
}
constexpr unsigned kRead = Bit(CliCommand::kRead);
constexpr unsigned kDiff = Bit(CliCommand::kDiff);
constexpr unsigned kWrite = Bit(CliCommand::kWrite);
constexpr unsigned kShow = Bit(CliCommand::kShow);
constexpr unsigned kSet = Bit(CliCommand::kSet);
constexpr unsigned kPorts = Bit(CliCommand::kPorts);
constexpr unsigned kEveryMode = kInteractive | kRead | kDiff | kWrite | kShow | kSet | kPorts;
constexpr unsigned kDeviceCommands = kRead | kDiff | kWrite;

constexpr std::string_view kPath = "il percorso";

constexpr ProgramOptionEntry kTable[] = {
    {{kOptionOutput, 'o', "output", true, "il file"}, "FILE", OptionGroup::kCommand, kRead},
    {{kOptionDryRun, 0, "dry-run", false, {}}, {}, OptionGroup::kCommand, kWrite},
    {{kOptionNoVerify, 0, "no-verify", false, {}}, {}, OptionGroup::kCommand, kWrite},
    {{kOptionLog, 0, "log", true, "il file del registro"}, "LOG", OptionGroup::kCommand, kWrite},
    {{kOptionForce, 0, "force", false, {}}, {}, OptionGroup::kCommand, kWrite | kSet},
    {{kOptionProbe, 0, "probe", false, {}}, {}, OptionGroup::kCommand, kPorts},
    {{kOptionJson, 0, "json", false, {}},
     {},
     OptionGroup::kCommand,
     kDiff | kWrite | kShow | kPorts},
    {{kOptionQuiet, 'q', "quiet", false, {}}, {}, OptionGroup::kCommand, kRead | kWrite},
    {{kOptionPort, 0, "port", true, kPath}, "PERCORSO", OptionGroup::kPort, kDeviceCommands},
    {{kOptionCom1, 0, "com1", true, kPath},
     "PERCORSO",
     OptionGroup::kPort,
     kInteractive | kDeviceCommands | kPorts},
    {{kOptionCom2, 0, "com2", true, kPath},
     "PERCORSO",
     OptionGroup::kPort,
     kInteractive | kDeviceCommands | kPorts},
    {{kOptionWait, 0, "wait", true, "il numero di secondi"},
     "SECONDI",
     OptionGroup::kPort,
     kDeviceCommands},
    {{kOptionTrace, 0, "trace", true, "il file della traccia"},
     "FILE",
     OptionGroup::kPort,
     kDeviceCommands | kPorts},
    {{kOptionHelp, 'h', "help", false, {}}, {}, OptionGroup::kGeneral, kEveryMode},
    {{kOptionVersion, 'V', "version", false, {}}, {}, OptionGroup::kGeneral, kEveryMode},
};

constexpr std::array<OptionSpec, std::size(kTable)> Specs() {
  std::array<OptionSpec, std::size(kTable)> specs{};
  for (std::size_t i = 0; i < specs.size(); ++i) specs[i] = kTable[i].spec;
  return specs;
}
constexpr std::array<OptionSpec, std::size(kTable)> kSpecs = Specs();

std::string NotTaken(std::optional<CliCommand> command, const std::string& option) {
  std::string message = "l'opzione " + option;
  if (!command) return message + " vale solo con un comando";
  message += " non vale per il comando ";
  message += NameOfCommand(*command);
  return message;
}

}  // namespace

std::optional<CliCommand> CommandOfName(std::string_view name) {
  for (const auto& [text, command] : kCommandNames) {
    if (text == name) return command;
  }
  return std::nullopt;
}

std::string_view NameOfCommand(CliCommand command) {
  for (const auto& [text, entry] : kCommandNames) {
    if (entry == command) return text;
  }
  return {};
}

std::span<const ProgramOptionEntry> ProgramOptions() {
  return kTable;
}

bool ModeTakes(std::optional<CliCommand> command, int option) {
  const unsigned mode = command ? Bit(*command) : kInteractive;
  for (const ProgramOptionEntry& entry : kTable) {
    if (entry.spec.id == option) return (entry.modes & mode) != 0;
  }
  return false;
}

ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments) {
  ParsedOptions parsed = ParseOptions(arguments, kSpecs);
  ProgramArguments result;
  result.error = std::move(parsed.error);
  const auto fail = [&result](std::string message) {
    if (result.error.empty()) result.error = std::move(message);
  };
  if (!parsed.operands.empty()) {
    result.command = CommandOfName(parsed.operands.front());
    if (!result.command) fail("comando sconosciuto: " + parsed.operands.front());
    result.operands.assign(parsed.operands.begin() + 1, parsed.operands.end());
  }
  for (GivenOption& option : parsed.options) {
    if (!ModeTakes(result.command, option.id)) fail(NotTaken(result.command, option.name));
    if (option.id == kOptionHelp) {
      result.help = true;
    } else if (option.id == kOptionVersion) {
      result.version = true;
    } else {
      for (const OptionSpec& spec : kSpecs) {
        if (spec.id == option.id && spec.takes_value && option.value.empty()) {
          fail("manca " + std::string(spec.value_noun) + " dopo " + option.name);
        }
      }
      result.options.push_back(std::move(option));
    }
  }
  return result;
}

std::string UsageErrorText(std::optional<CliCommand> command, std::string_view message) {
  std::string text = "vardek: ";
  text += EscapeControls(message);
  text += "\nUsare \"vardek ";
  if (command) {
    text += NameOfCommand(*command);
    text += " --help\" per l'uso del comando.\n";
  } else {
    text += "--help\" per l'elenco delle opzioni.\n";
  }
  return text;
}

}  // namespace vardek
