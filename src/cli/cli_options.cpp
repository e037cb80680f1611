/*
 * Turns the program's arguments into a CliRequest: first the options, whose values replace the
 * defaults, then the operands, whose meaning depends on the command. The options must come first
 * because the operand check for diff looks at the port options already stored. The first error
 * ends the parse and comes back as a CliParse without a request.
 */
#include "cli/cli_options.hpp"

#include <charconv>
#include <cmath>
#include <span>

namespace vardek {
namespace {

// from_chars refuses a leading blank or plus sign and ignores the locale, and the end check
// refuses trailing text: "2.5" gives 2.5, "2s" and "" give nothing. It does accept "inf" and
// "nan", hence the isfinite test.
std::optional<double> Seconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0) {
    return std::nullopt;
  }
  return value;
}

// The operands after the command: FILE for write and show, FILE and OTHER for diff,
// FILE and NAME=VALUE for set, none for read and ports.
std::optional<std::string> TakeOperands(CliRequest& request,
                                        std::span<const std::string> operands) {
  const auto at_most = [&operands](std::size_t count) -> std::optional<std::string> {
    if (operands.size() > count) return "argomento non previsto: " + operands[count];
    return std::nullopt;
  };
  switch (request.command) {
    case CliCommand::kRead:
    case CliCommand::kPorts:
      return at_most(0);
    case CliCommand::kWrite:
    case CliCommand::kShow:
      if (!operands.empty()) request.file = operands.front();
      return at_most(1);
    case CliCommand::kDiff:
      if (!operands.empty()) request.file = operands.front();
      if (operands.size() > 1) request.other = operands[1];
      // This test comes before the count, so three files with --port report the port options, not
      // the extra operand.
      if (request.other &&
          (request.port || request.com1 || request.com2 || request.wait_seconds || request.trace)) {
        return std::string("le opzioni della porta non valgono per diff tra due file");
      }
      return at_most(2);
    case CliCommand::kSet:
      break;
  }
  // The first operand is FILE only if it has no '='; otherwise it is already an assignment and
  // FILE keeps its default. The span is a copy, so narrowing it leaves the caller's operands
  // alone.
  if (!operands.empty() && operands.front().find('=') == std::string::npos) {
    request.file = operands.front();
    operands = operands.subspan(1);
  }
  for (const std::string& operand : operands) {
    // The first '=' splits the operand: "A=B=C" gives the name "A" and the value "B=C", "A=" gives
    // an empty value, and "=5" is refused for want of a name.
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos || equals == 0) {
      return "assegnazione non valida (NOME=VALORE): " + operand;
    }
    request.assignments.emplace_back(operand.substr(0, equals), operand.substr(equals + 1));
  }
  if (request.assignments.empty()) return std::string("manca NOME=VALORE");
  return std::nullopt;
}

CliParse Error(std::string message) {
  return CliParse{std::nullopt, std::move(message)};
}

}  // namespace

CliParse ParseCliRequest(const ProgramArguments& arguments) {
  if (!arguments.error.empty()) return Error(arguments.error);
  CliRequest request;
  request.command = *arguments.command;
  request.help = arguments.help;
  request.version = arguments.version;
  for (const GivenOption& option : arguments.options) {
    const std::string& value = option.value;
    switch (option.id) {
      case kOptionOutput:
        request.output = value;
        break;
      case kOptionQuiet:
        request.quiet = true;
        break;
      case kOptionDryRun:
        request.dry_run = true;
        break;
      case kOptionNoVerify:
        request.no_verify = true;
        break;
      case kOptionLog:
        request.log = value;
        break;
      case kOptionTrace:
        request.trace = value;
        break;
      case kOptionJson:
        request.json = true;
        break;
      case kOptionForce:
        request.force = true;
        break;
      case kOptionProbe:
        request.probe = true;
        break;
      case kOptionPort:
        request.port = value;
        break;
      case kOptionCom1:
        request.com1 = value;
        break;
      case kOptionCom2:
        request.com2 = value;
        break;
      case kOptionWait:
        request.wait_seconds = Seconds(value);
        // A bad number is an error even beside --help, since that is looked at only after the
        // loop.
        if (!request.wait_seconds) return Error("secondi non validi dopo --wait: " + value);
        break;
      default:
        break;
    }
  }
  if (request.help || request.version) return CliParse{std::move(request), {}};
  if (std::optional<std::string> error = TakeOperands(request, arguments.operands)) {
    return Error(std::move(*error));
  }
  return CliParse{std::move(request), {}};
}

}  // namespace vardek
