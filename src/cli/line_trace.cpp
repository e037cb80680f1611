#include "cli/line_trace.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/cli_failure.hpp"
#include "host/hex_digits.hpp"
#include "host/posix/file_output.hpp"

namespace vardek {
namespace {

// Non-blocking, as the log: a FIFO without a reader fails here instead of holding the
// program.
UniqueFd OpenTraceFile(const std::string& path) {
  UniqueFd fd = OpenForAppending(path.c_str());
  if (!fd.IsOpen()) {
    throw CliFailure(exit_status::kFailure,
                     "traccia non apribile: " + path + " (" + std::strerror(errno) + ")");
  }
  return fd;
}

}  // namespace

std::string BurstFields(char direction, std::span<const std::uint8_t> bytes) {
  std::string fields(1, direction);
  std::string printable;
  for (const std::uint8_t byte : bytes) {
    fields += ' ';
    fields += TwoHexDigits(byte, HexCase::kUpper);
    printable += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
  }
  fields += " |";
  fields += printable;
  fields += '|';
  return fields;
}

LineTrace::LineTrace(const std::string& path, WallClock clock,
                     std::function<std::string(int)> port_path)
    : fd_(OpenTraceFile(path)), clock_(std::move(clock)), port_path_(std::move(port_path)) {}

void LineTrace::Opened(int port) {
  open_path_ = port_path_(port);
  Append("+ " + open_path_);
}

void LineTrace::Closed() {
  Append("- " + open_path_);
}

void LineTrace::Sent(std::span<const std::uint8_t> bytes) {
  Append(BurstFields('>', bytes));
}

void LineTrace::Received(std::span<const std::uint8_t> bytes) {
  Append(BurstFields('<', bytes));
}

void LineTrace::ReceiveError() {
  Append("! errore di ricezione");
}

LineTraceScope::LineTraceScope(SerialLine& line, const std::optional<std::string>& path,
                               WallClock clock, std::function<std::string(int)> port_path)
    : line_(line) {
  if (!path) return;
  trace_.emplace(*path, std::move(clock), std::move(port_path));
  line_.SetTap(&*trace_);
}

LineTraceScope::~LineTraceScope() {
  if (trace_) line_.SetTap(nullptr);
}

// As the log: one write(2) a line with O_APPEND, so a line lands whole and stays even
// if the program is killed right after. After a line that could not be written nothing
// more is tried (a reader that stopped would cost each line its stall); the trace only
// watches the line, and the command goes on.
void LineTrace::Append(std::string_view fields) {
  if (failed_) return;
  std::string line = IsoTime(clock_());
  line += ' ';
  line += fields;
  line += '\n';
  failed_ = WriteAllWithin(fd_.Get(), line) != 0;
}

}  // namespace vardek
