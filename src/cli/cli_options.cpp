#include "cli/cli_options.hpp"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>

namespace vardek {
namespace {

constexpr std::array<std::pair<std::string_view, CliCommand>, 6> kCommands = {{
    {"read", CliCommand::kRead},
    {"diff", CliCommand::kDiff},
    {"write", CliCommand::kWrite},
    {"show", CliCommand::kShow},
    {"set", CliCommand::kSet},
    {"ports", CliCommand::kPorts},
}};

enum Option : int {
  kOutput = 'o',
  kQuiet = 'q',
  kHelp = 0x100,
  kDryRun,
  kNoVerify,
  kLog,
  kJson,
  kForce,
  kProbe,
  kPort,
  kCom1,
  kCom2,
  kWait,
  kTrace,
};

constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, kOutput},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, kHelp},
    {"dry-run", no_argument, nullptr, kDryRun},
    {"no-verify", no_argument, nullptr, kNoVerify},
    {"log", required_argument, nullptr, kLog},
    {"json", no_argument, nullptr, kJson},
    {"force", no_argument, nullptr, kForce},
    {"probe", no_argument, nullptr, kProbe},
    {"port", required_argument, nullptr, kPort},
    {"com1", required_argument, nullptr, kCom1},
    {"com2", required_argument, nullptr, kCom2},
    {"wait", required_argument, nullptr, kWait},
    {"trace", required_argument, nullptr, kTrace},
    {nullptr, 0, nullptr, 0},
};

// The options that take a value, for finding the command among the arguments.
bool TakesValue(std::string_view argument) {
  if (argument == "-o") return true;
  for (const option& entry : kLongOptions) {
    if (entry.name != nullptr && entry.has_arg == required_argument &&
        argument == std::string("--") + entry.name) {
      return true;
    }
  }
  return false;
}

bool CommandTakes(CliCommand command, int id) {
  const bool port_option = id == kPort || id == kCom1 || id == kCom2 || id == kWait || id == kTrace;
  switch (command) {
    case CliCommand::kRead:
      return id == kOutput || id == kQuiet || port_option;
    case CliCommand::kDiff:
      return id == kJson || port_option;
    case CliCommand::kWrite:
      return id == kDryRun || id == kNoVerify || id == kLog || id == kJson || id == kQuiet ||
             port_option;
    case CliCommand::kShow:
      return id == kJson;
    case CliCommand::kSet:
      return id == kForce;
    case CliCommand::kPorts:
      return id == kProbe || id == kJson || id == kCom1 || id == kCom2 || id == kTrace;
  }
  return false;
}

std::string OptionText(int id) {
  if (id == kOutput) return "-o";
  if (id == kQuiet) return "-q";
  for (const option& entry : kLongOptions) {
    if (entry.name != nullptr && entry.val == id) return std::string("--") + entry.name;
  }
  return "?";
}

std::optional<double> Seconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0) {
    return std::nullopt;
  }
  return value;
}

CliParse Error(std::string message) {
  return CliParse{std::nullopt, std::move(message)};
}

// The operands after the command: FILE for diff, write and show, FILE and NAME=VALUE for
// set, none for read and ports.
std::optional<std::string> TakeOperands(CliRequest& request,
                                        std::span<const std::string> operands) {
  switch (request.command) {
    case CliCommand::kRead:
    case CliCommand::kPorts:
      if (!operands.empty()) return "argomento non previsto: " + operands.front();
      return std::nullopt;
    case CliCommand::kDiff:
    case CliCommand::kWrite:
    case CliCommand::kShow:
      if (operands.size() > 1) return "argomento non previsto: " + operands[1];
      if (!operands.empty()) request.file = operands.front();
      return std::nullopt;
    case CliCommand::kSet:
      break;
  }
  if (!operands.empty() && operands.front().find('=') == std::string::npos) {
    request.file = operands.front();
    operands = operands.subspan(1);
  }
  for (const std::string& operand : operands) {
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos || equals == 0) {
      return "assegnazione non valida (NOME=VALORE): " + operand;
    }
    request.assignments.emplace_back(operand.substr(0, equals), operand.substr(equals + 1));
  }
  if (request.assignments.empty() && !request.help) return std::string("manca NOME=VALORE");
  return std::nullopt;
}

}  // namespace

std::optional<CliCommand> CommandOfName(std::string_view name) {
  for (const auto& [text, command] : kCommands) {
    if (text == name) return command;
  }
  return std::nullopt;
}

std::string_view NameOfCommand(CliCommand command) {
  for (const auto& [text, entry] : kCommands) {
    if (entry == command) return text;
  }
  return {};
}

std::optional<CliCommand> CommandOfArguments(std::span<const std::string_view> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") {
      return i + 1 < arguments.size() ? CommandOfName(arguments[i + 1]) : std::nullopt;
    }
    if (argument.size() > 1 && argument.front() == '-') {
      if (TakesValue(argument)) ++i;
      continue;
    }
    return CommandOfName(argument);
  }
  return std::nullopt;
}

CliParse ParseCliArguments(std::span<const std::string_view> arguments) {
  // getopt_long wants a mutable argv of its own.
  std::vector<std::string> storage{"vardek"};
  for (const std::string_view argument : arguments) storage.emplace_back(argument);
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  std::vector<std::pair<int, std::string>> options;
  opterr = 0;
  optind = 0;  // glibc: start afresh
  for (;;) {
    const int option = getopt_long(argc, argv.data(), ":o:q", kLongOptions, nullptr);
    if (option == -1) break;
    // The option as given: a short one by its letter, a long one by its name, an
    // unknown long one as it stands.
    const auto given = [&] {
      if (optopt == 0) return std::string(argv[optind - 1]);
      if (optopt < kHelp) return std::string("-") + static_cast<char>(optopt);
      return OptionText(optopt);
    };
    if (option == '?') {
      if (optopt >= kHelp) return Error("l'opzione " + given() + " non prende valori");
      return Error("opzione sconosciuta: " + given());
    }
    if (option == ':') return Error("manca il valore dopo " + given());
    options.emplace_back(option, optarg != nullptr ? optarg : "");
  }
  // getopt_long has moved the operands behind the options in argv, not in storage.
  std::vector<std::string> operands(argv.begin() + optind, argv.end() - 1);
  if (operands.empty()) return Error("manca il comando");
  const std::optional<CliCommand> command = CommandOfName(operands.front());
  if (!command) return Error("comando sconosciuto: " + operands.front());
  operands.erase(operands.begin());

  CliRequest request;
  request.command = *command;
  for (const auto& [option, value] : options) {
    if (option != kHelp && !CommandTakes(*command, option)) {
      std::string message = "l'opzione ";
      message += OptionText(option);
      message += " non vale per il comando ";
      message += NameOfCommand(*command);
      return Error(std::move(message));
    }
    switch (option) {
      case kHelp:
        request.help = true;
        break;
      case kOutput:
        request.output = value;
        break;
      case kQuiet:
        request.quiet = true;
        break;
      case kDryRun:
        request.dry_run = true;
        break;
      case kNoVerify:
        request.no_verify = true;
        break;
      case kLog:
        request.log = value;
        break;
      case kTrace:
        request.trace = value;
        break;
      case kJson:
        request.json = true;
        break;
      case kForce:
        request.force = true;
        break;
      case kProbe:
        request.probe = true;
        break;
      case kPort:
        request.port = value;
        break;
      case kCom1:
        request.com1 = value;
        break;
      case kCom2:
        request.com2 = value;
        break;
      case kWait:
        request.wait_seconds = Seconds(value);
        if (!request.wait_seconds) return Error("secondi non validi dopo --wait: " + value);
        break;
    }
    if (value.empty() && (option == kOutput || option == kLog || option == kTrace ||
                          option == kPort || option == kCom1 || option == kCom2)) {
      return Error("manca il valore dopo " + OptionText(option));
    }
  }
  if (std::optional<std::string> error = TakeOperands(request, operands)) {
    return Error(std::move(*error));
  }
  return CliParse{std::move(request), {}};
}

}  // namespace vardek
