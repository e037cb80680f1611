#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "simdevice/device_model.hpp"

namespace vardek {

// What vardek-sim was asked to do.
struct ToolOptions {
  std::string link;                   // where the slave's path is published
  std::optional<std::string> eeprom;  // the EEPROM file, read at start, rewritten on writes
  std::optional<std::string> log;     // the traffic log
  // The faults and the timing asked for; unpaced (answers at once) unless --pace.
  SimDeviceOptions device;

  // Instead of a pseudo-terminal: the telnet-mode socket of a guest's UART (--connect),
  // and the command whose arrival sends a break there (--break-on).
  std::optional<std::string> connect;
  std::optional<char> break_on;
};

// The result of reading the command line: options to run with, a request for the
// help or version text, or the reason the command line was refused.
struct ParsedCommandLine {
  std::optional<ToolOptions> options;
  bool help = false;
  bool version = false;
  std::string error;
};

ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments);

// The --help text.
std::string HelpText();

// TEXT of --probe-reply and --extra-after-ack with its escapes (\r, \n, \t, \\, \xHH)
// turned into bytes; nothing when an escape is malformed.
std::optional<std::string> Unescape(std::string_view text);

}  // namespace vardek
