#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/preview_settings.hpp"
#include "options/program_options.hpp"

namespace vardek {

// What a command-line run is asked to do: the options' values and the operands.
struct CliRequest : OptionValues {
  CliCommand command = CliCommand::kRead;
  std::string file = "DEK.VAR";
  // diff: the second file, compared with FILE instead of the device.
  std::optional<std::string> other;
  // set: NAME=VALUE in the order given.
  std::vector<std::pair<std::string, std::string>> assignments;
  // preview: its options, read and checked.
  PreviewSettings preview;
  // Whether an option of the port group was given (ProgramArguments::GivesPortOption).
  bool port_option_given = false;
};

// Whether the port options ask show, tones or check for the device instead of FILE.
bool ReadsDevice(const CliRequest& request);

struct CliParse {
  std::optional<CliRequest> request;
  // When there is no request: what was wrong, in Italian.
  std::string error;
};

// The command's reading of the arguments (which must name a command): the values of its
// options and its operands (src/cli/command_table.cpp). A usage error of the arguments,
// or a missing or extra operand, or port options beside the two files of diff, is an
// error; with --help or --version the operands are not looked at.
CliParse ParseCliRequest(const ProgramArguments& arguments);

}  // namespace vardek
