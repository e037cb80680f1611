#include "vardek-sim/tool_options.hpp"

#include <charconv>
#include <chrono>
#include <functional>
#include <map>

namespace vardek {

namespace {

constexpr std::string_view kHelp = R"(Usage: vardek-sim --link PATH [options]
       vardek-sim --connect SOCKET [--break-on LETTER] [options]

Offers a simulated VARDEK device on a pseudo-terminal. The slave side is published as a
symbolic link at PATH; give PATH to vardek as a port (vardek --com1 PATH).

Once the link exists, one line is printed on standard output: the slave's path (for
example /dev/pts/4). Nothing else is ever printed there. The simulator runs until SIGTERM,
SIGINT or SIGHUP, then removes the link and ends with status 0. A command line it cannot
use ends it with status 2, any other failure with status 1, with the reason on standard
error.

Options:
  --link PATH            where to publish the slave's path (required); an old symbolic
                         link there is replaced, any other file is left alone and refused
  --connect SOCKET       instead of a pseudo-terminal, connect to the Unix socket of a
                         QEMU telnet-mode chardev (server=on,telnet=on) joined to a
                         guest's UART; prints SOCKET once connected, ends with status 0
                         when QEMU closes the connection
  --break-on LETTER      with --connect: the first time the command X, Y or Z arrives,
                         a break goes out on the line ahead of the answer
  --eeprom FILE          the EEPROM contents: 64 decimal values from 0 to 255, one a line
                         (the DEK.VAR format); the file is rewritten (values ending in CR
                         LF, through a temporary file and a rename) after every write the
                         device stores. Without it the EEPROM starts all zeros and writes
                         are kept in memory only
  --pace                 bytes take their time as on a 2400-baud line (10 bits, about
                         4.2 ms a byte) in both directions; without it answers go out as
                         fast as the pseudo-terminal takes them
  --log FILE             logs the openings and closings of the port, every byte received
                         and sent (hex and text), and every write stored, with the seconds
                         since the start
  --silent               the device answers nothing and stores nothing
  --probe-reply TEXT     the answer to the probe "X" (default "Err.\r\n")
  --wrong-checksum N     the first N read-outs carry a wrong checksum
  --lines N              the read-out stops after N lines (0 to 65; default 65)
  --cr-only              read-out lines end in CR alone (default CR LF)
  --answer-delay MS      the device's own time before each answer (default 5)
  --ack-delay MS         the reply to a write command comes MS milliseconds later still
  --reply-byte N         the reply to a write command (0 to 255, default 6); -1: none
  --extra-after-ack TEXT bytes sent right after that reply
  --flood N              after every answer, N more bytes ("U")
  --line-fault KIND      refused: a pseudo-terminal cannot carry a break or a framing
                         error (see docs/vardek-sim.md; --break-on on a UART)
  --help                 this text
  --version              the version and the licence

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

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view HelpText() {
  return kHelp;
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
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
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
  ToolOptions options;
  SimDeviceOptions& device = options.device;
  device.paced = false;
  using Setter = std::function<bool(std::string_view)>;

  const std::map<std::string_view, std::function<void()>> flags = {
      {"--pace", [&] { device.paced = true; }},
      {"--silent", [&] { device.silent = true; }},
      {"--cr-only", [&] { device.line_feed_after_cr = false; }},
  };
  const auto text = [](std::string& target) {
    return Setter([&target](std::string_view value) {
      const std::optional<std::string> bytes = Unescape(value);
      if (bytes) target = *bytes;
      return bytes.has_value();
    });
  };
  const std::map<std::string_view, Setter> valued = {
      {"--link",
       [&](std::string_view value) {
         options.link = value;
         return !value.empty();
       }},
      {"--connect",
       [&](std::string_view value) {
         options.connect = std::string(value);
         return !value.empty();
       }},
      {"--break-on",
       [&](std::string_view value) {
         if (value != "X" && value != "Y" && value != "Z") return false;
         options.break_on = value.front();
         return true;
       }},
      {"--eeprom",
       [&](std::string_view value) {
         options.eeprom = std::string(value);
         return !value.empty();
       }},
      {"--log",
       [&](std::string_view value) {
         options.log = std::string(value);
         return !value.empty();
       }},
      {"--probe-reply", text(device.probe_reply)},
      {"--extra-after-ack", text(device.extra_after_ack)},
      {"--wrong-checksum",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, 0, 1'000'000);
         if (n) device.wrong_checksum_tries = static_cast<int>(*n);
         return n.has_value();
       }},
      {"--lines",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, 0, 65);
         if (n) device.readout_lines = static_cast<int>(*n);
         return n.has_value();
       }},
      {"--answer-delay",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, 0, kMaxMilliseconds);
         if (n) device.answer_delay = std::chrono::milliseconds(*n);
         return n.has_value();
       }},
      {"--ack-delay",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, 0, kMaxMilliseconds);
         if (n) device.ack_delay = std::chrono::milliseconds(*n);
         return n.has_value();
       }},
      {"--reply-byte",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, -1, 255);
         if (n) device.reply_byte = static_cast<int>(*n);
         return n.has_value();
       }},
      {"--flood",
       [&](std::string_view value) {
         const std::optional<long> n = Number(value, 0, kMaxFlood);
         if (n) device.flood_bytes = static_cast<std::size_t>(*n);
         return n.has_value();
       }},
  };

  ParsedCommandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> inline_value;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      inline_value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const std::string name(argument);
    if (argument == "--help" && !inline_value) {
      result.help = true;
      return result;
    }
    if (argument == "--version" && !inline_value) {
      result.version = true;
      return result;
    }
    if (argument == "--line-fault") {
      result.error = std::string(kLineFaultRefused);
      return result;
    }
    if (const auto flag = flags.find(argument); flag != flags.end()) {
      if (inline_value) {
        result.error = name + " takes no value";
        return result;
      }
      flag->second();
      continue;
    }
    const auto setter = valued.find(argument);
    if (setter == valued.end()) {
      result.error = "unknown option " + std::string(arguments[i]);
      return result;
    }
    if (!inline_value) {
      if (i + 1 == arguments.size()) {
        result.error = name + " needs a value";
        return result;
      }
      inline_value = arguments[++i];
    }
    if (!setter->second(*inline_value)) {
      result.error = name + ": unusable value \"" + std::string(*inline_value) + "\"";
      return result;
    }
  }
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
