#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_options.hpp"
#include "options/option_help.hpp"

namespace vardek {

// One command of the command-line mode as its --help shows it and as its operands read.
// Its name is in kCliCommands, the options it takes in the option table.
struct CommandEntry {
  CliCommand command;
  // The forms of "Uso:", one a line, each starting with "vardek NAME"; further lines of
  // one form start with blanks.
  std::string_view synopsis;
  std::string_view description;
  std::span<const StatusRow> statuses;
  bool lists_fields;  // its --help lists the fields of set
  // Takes the operands after the command into `request`; the reason when they do not
  // fit.
  std::optional<std::string> (*read_operands)(CliRequest& request,
                                              const ProgramArguments& arguments);
};

const CommandEntry& CommandEntryOf(CliCommand command);

}  // namespace vardek
