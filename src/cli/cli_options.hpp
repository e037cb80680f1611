#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "options/program_options.hpp"

namespace vardek {

inline constexpr std::string_view kFormatAsterisk = "asterisk";
inline constexpr std::string_view kFormatFreeswitch = "freeswitch";

// What a command-line run is asked to do.
struct CliRequest {
  CliCommand command = CliCommand::kRead;
  bool help = false;
  bool version = false;
  std::string file = "DEK.VAR";
  // diff: the second file, compared with FILE instead of the device.
  std::optional<std::string> other;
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
  // set and check: the national plan's code; set: the nearest setting of a tone the device
  // can only approximate.
  std::optional<std::string> plan;
  bool approx = false;
  // show: kFormatAsterisk or kFormatFreeswitch instead of the fields.
  std::optional<std::string> format;
  // set: NAME=VALUE in the order given.
  std::vector<std::pair<std::string, std::string>> assignments;
};

struct CliParse {
  std::optional<CliRequest> request;
  // When there is no request: what was wrong, in Italian.
  std::string error;
};

// The command's reading of the arguments (which must name a command): the values of its
// options and its operands. A bad --wait number, a missing or extra operand, or port
// options beside the two files of diff is an error; with --help or --version the
// operands are not looked at.
CliParse ParseCliRequest(const ProgramArguments& arguments);

}  // namespace vardek
