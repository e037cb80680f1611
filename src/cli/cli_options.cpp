/*
 * Builds a CliRequest from parsed arguments: an earlier usage error is passed on as it is, else
 * the option values are copied and the command's table entry reads the operands.
 */
#include "cli/cli_options.hpp"

#include "cli/command_table.hpp"

namespace vardek {

bool ReadsDevice(const CliRequest& request) {
  return request.port_option_given;
}

CliParse ParseCliRequest(const ProgramArguments& arguments) {
  if (!arguments.error.empty()) return CliParse{std::nullopt, arguments.error};
  CliRequest request;
  static_cast<OptionValues&>(request) = arguments.values;
  request.command = *arguments.command;
  // Must come before read_operands: FileOrDevice asks ReadsDevice, which looks at this flag.
  request.port_option_given = arguments.GivesPortOption();
  if (!request.help && !request.version) {
    if (std::optional<std::string> error =
            CommandEntryOf(request.command).read_operands(request, arguments)) {
      return CliParse{std::nullopt, std::move(*error)};
    }
  }
  return CliParse{std::move(request), {}};
}

}  // namespace vardek
