#include "vardek-sim/tool_options.hpp"

#include <array>
#include <charconv>
#include <chrono>
#include <variant>
#include <vector>

#include "host/hex_digits.hpp"
#include "options/option_help.hpp"
#include "options/option_parser.hpp"

namespace vardek {

namespace {

constexpr std::string_view kHelpHead = R"(Usage: vardek-sim --link PATH [options]
       vardek-sim --connect SOCKET [--break-on LETTER] [options]

Offers a simulated VARDEK device on a pseudo-terminal. The slave side is published as a
symbolic link at PATH; give PATH to vardek as a port (vardek --com1 PATH).

Once the link exists, one line is printed on standard output: the slave's path (for
example /dev/pts/4). Nothing else is ever printed there. The simulator runs until SIGTERM,
SIGINT or SIGHUP, then removes the link and ends with status 0. A command line it cannot
use ends it with status 2, any other failure with status 1, with the reason on standard
error.

Options:
)";

constexpr std::string_view kHelpTail = R"(
TEXT may hold the escapes \r, \n, \t, \\ and \xHH. Options take their value as the next
argument or after "=", as in --flood=600.
)";

constexpr std::string_view kLineFaultRefused =
    "--line-fault: a pseudo-terminal cannot carry a break or a framing error, so the "
    "program would only see ordinary bytes; this fault is tested in-process with SimDevice "
    "on SimHost, or with a real serial line";

constexpr long kMaxMilliseconds = 600'000;
constexpr long kMaxFlood = 10'000'000;

std::optional<long> Number(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

template <typename Target>
bool Count(Target& target, std::string_view text, long low, long high) {
  const std::optional<long> n = Number(text, low, high);
  if (n) target = static_cast<Target>(*n);
  return n.has_value();
}

template <typename Duration>
bool Delay(Duration& target, std::string_view text) {
  const std::optional<long> n = Number(text, 0, kMaxMilliseconds);
  if (n) target = std::chrono::milliseconds(*n);
  return n.has_value();
}

bool Path(std::optional<std::string>& target, std::string_view text) {
  target = std::string(text);
  return !text.empty();
}

bool Bytes(std::string& target, std::string_view text) {
  const std::optional<std::string> bytes = Unescape(text);
  if (bytes) target = *bytes;
  return bytes.has_value();
}

enum ToolOptionId : int {
  kLink = 1,
  kConnect,
  kBreakOn,
  kEeprom,
  kPace,
  kLog,
  kSilent,
  kProbeReply,
  kWrongChecksum,
  kLines,
  kCrOnly,
  kAnswerDelay,
  kAckDelay,
  kReplyByte,
  kExtraAfterAck,
  kFlood,
  kLineFault,
  kHelpOption,
  kVersionOption,
};

// One option of vardek-sim: its name, its help (broken into lines where "\n" stands)
// and what its value sets; --line-fault, --help and --version set nothing.
struct ToolOptionEntry {
  OptionSpec spec;
  std::string_view value_name;
  std::string_view help;
  bool (*store)(ToolOptions& options, std::string_view value) = nullptr;
};

constexpr ToolOptionEntry kTable[] = {
    {{kLink, 0, "link", true, {}},
     "PATH",
     "where to publish the slave's path (required); an old symbolic\n"
     "link there is replaced, any other file is left alone and refused",
     [](ToolOptions& o, std::string_view value) {
       o.link = value;
       return !value.empty();
     }},
    {{kConnect, 0, "connect", true, {}},
     "SOCKET",
     "instead of a pseudo-terminal, connect to the Unix socket of a\n"
     "QEMU telnet-mode chardev (server=on,telnet=on) joined to a\n"
     "guest's UART; prints SOCKET once connected, ends with status 0\n"
     "when QEMU closes the connection",
     [](ToolOptions& o, std::string_view value) { return Path(o.connect, value); }},
    {{kBreakOn, 0, "break-on", true, {}},
     "LETTER",
     "with --connect: the first time the command X, Y or Z arrives,\n"
     "a break goes out on the line ahead of the answer",
     [](ToolOptions& o, std::string_view value) {
       if (value != "X" && value != "Y" && value != "Z") return false;
       o.break_on = value.front();
       return true;
     }},
    {{kEeprom, 0, "eeprom", true, {}},
     "FILE",
     "the EEPROM contents: 64 decimal values from 0 to 255, one a line\n"
     "(the DEK.VAR format); the file is rewritten (values ending in CR\n"
     "LF, through a temporary file and a rename) after every write the\n"
     "device stores. Without it the EEPROM starts all zeros and writes\n"
     "are kept in memory only",
     [](ToolOptions& o, std::string_view value) { return Path(o.eeprom, value); }},
    {{kPace, 0, "pace", false, {}},
     {},
     "bytes take their time as on a 2400-baud line (10 bits, about\n"
     "4.2 ms a byte) in both directions; without it answers go out as\n"
     "fast as the pseudo-terminal takes them",
     [](ToolOptions& o, std::string_view) { return o.device.paced = true; }},
    {{kLog, 0, "log", true, {}},
     "FILE",
     "logs the openings and closings of the port, every byte received\n"
     "and sent (hex and text), and every write stored, with the seconds\n"
     "since the start",
     [](ToolOptions& o, std::string_view value) { return Path(o.log, value); }},
    {{kSilent, 0, "silent", false, {}},
     {},
     "the device answers nothing and stores nothing",
     [](ToolOptions& o, std::string_view) { return o.device.silent = true; }},
    {{kProbeReply, 0, "probe-reply", true, {}},
     "TEXT",
     "the answer to the probe \"X\" (default \"Err.\\r\\n\")",
     [](ToolOptions& o, std::string_view value) { return Bytes(o.device.probe_reply, value); }},
    {{kWrongChecksum, 0, "wrong-checksum", true, {}},
     "N",
     "the first N read-outs carry a wrong checksum",
     [](ToolOptions& o, std::string_view value) {
       return Count(o.device.wrong_checksum_tries, value, 0, 1'000'000);
     }},
    {{kLines, 0, "lines", true, {}},
     "N",
     "the read-out stops after N lines (0 to 65; default 65)",
     [](ToolOptions& o, std::string_view value) {
       return Count(o.device.readout_lines, value, 0, 65);
     }},
    {{kCrOnly, 0, "cr-only", false, {}},
     {},
     "read-out lines end in CR alone (default CR LF)",
     [](ToolOptions& o, std::string_view) {
       o.device.line_feed_after_cr = false;
       return true;
     }},
    {{kAnswerDelay, 0, "answer-delay", true, {}},
     "MS",
     "the device's own time before each answer (default 5)",
     [](ToolOptions& o, std::string_view value) { return Delay(o.device.answer_delay, value); }},
    {{kAckDelay, 0, "ack-delay", true, {}},
     "MS",
     "the reply to a write command comes MS milliseconds later still",
     [](ToolOptions& o, std::string_view value) { return Delay(o.device.ack_delay, value); }},
    {{kReplyByte, 0, "reply-byte", true, {}},
     "N",
     "the reply to a write command (0 to 255, default 6); -1: none",
     [](ToolOptions& o, std::string_view value) {
       return Count(o.device.reply_byte, value, -1, 255);
     }},
    {{kExtraAfterAck, 0, "extra-after-ack", true, {}},
     "TEXT",
     "bytes sent right after that reply",
     [](ToolOptions& o, std::string_view value) { return Bytes(o.device.extra_after_ack, value); }},
    {{kFlood, 0, "flood", true, {}},
     "N",
     "after every answer, N more bytes (\"U\")",
     [](ToolOptions& o, std::string_view value) {
       return Count(o.device.flood_bytes, value, 0, kMaxFlood);
     }},
    {{kLineFault, 0, "line-fault", true, {}},
     "KIND",
     "refused: a pseudo-terminal cannot carry a break or a framing\n"
     "error (see docs/vardek-sim.md; --break-on on a UART)"},
    {{kHelpOption, 0, "help", false, {}}, {}, "this text"},
    {{kVersionOption, 0, "version", false, {}}, {}, "the version and the licence"},
};

constexpr std::array kSpecs = SpecsOf(kTable);

const ToolOptionEntry& EntryOf(int id) {
  return EntryWithId(kTable, id);
}

std::string EnglishMessage(const OptionError& error) {
  switch (error.kind) {
    case OptionError::Kind::kUnknown:
      return "unknown option " + error.argument;
    case OptionError::Kind::kAmbiguous:
      return "ambiguous option " + error.name + " (could be " + error.candidates + ")";
    case OptionError::Kind::kMissingValue:
      return error.name + " needs a value";
    case OptionError::Kind::kUnwantedValue:
      return error.name + " takes no value";
  }
  return {};
}

// What the items read so far make of the command line; nothing while it goes on.
std::optional<ParsedCommandLine> Step(const OptionItem& item, ToolOptions& options) {
  ParsedCommandLine result;
  if (const auto* error = std::get_if<OptionError>(&item)) {
    result.error = error->spec != nullptr && error->spec->id == kLineFault
                       ? std::string(kLineFaultRefused)
                       : EnglishMessage(*error);
    return result;
  }
  if (const auto* operand = std::get_if<GivenOperand>(&item)) {
    result.error = "unknown option " + operand->text;
    return result;
  }
  const GivenOption& option = std::get<GivenOption>(item);
  switch (option.id) {
    case kHelpOption:
      result.help = true;
      return result;
    case kVersionOption:
      result.version = true;
      return result;
    case kLineFault:
      result.error = std::string(kLineFaultRefused);
      return result;
    default:
      break;
  }
  if (!EntryOf(option.id).store(options, option.value)) {
    result.error = option.name + ": unusable value \"" + option.value + "\"";
    return result;
  }
  return std::nullopt;
}

}  // namespace

std::string HelpText() {
  std::vector<HelpRow> rows;
  for (const ToolOptionEntry& entry : kTable) {
    std::string left = "--";
    left += entry.spec.long_name;
    if (!entry.value_name.empty()) {
      left += ' ';
      left += entry.value_name;
    }
    rows.push_back({std::move(left), std::string(entry.help)});
  }
  // The lines are broken by hand, up to 90 columns; one blank after the widest name.
  return std::string(kHelpHead) + HelpColumns(rows, {.gap = 1, .width = std::string::npos}) +
         std::string(kHelpTail);
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'r':
        bytes.push_back('\r');
        break;
      case 'n':
        bytes.push_back('\n');
        break;
      case 't':
        bytes.push_back('\t');
        break;
      case '\\':
        bytes.push_back('\\');
        break;
      case 'x': {
        const std::optional<int> byte = HexByteValue(text.substr(i + 1, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return bytes;
}

ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  ToolOptions options;
  options.device.paced = false;
  OptionReader reader(words, kSpecs);
  while (const std::optional<OptionItem> item = reader.Next()) {
    if (std::optional<ParsedCommandLine> ended = Step(*item, options)) return *ended;
  }
  ParsedCommandLine result;
  if (options.link.empty() == !options.connect) {
    result.error = "one of --link PATH and --connect SOCKET is required";
    return result;
  }
  if (options.break_on && !options.connect) {
    result.error = "--break-on needs --connect: a pseudo-terminal cannot carry a break";
    return result;
  }
  result.options = options;
  return result;
}

}  // namespace vardek
