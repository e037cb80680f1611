#include "cli/line_trace.hpp"

#include <cstring>
#include <utility>

#include "cli/cli_failure.hpp"
#include "host/hex_digits.hpp"

namespace vardek {
namespace {

// Non-blocking, as the log: a FIFO without a reader fails here instead of holding the
// program.
RecordSink OpenTraceFile(const std::string& path, const RecordOpener& open) {
  RecordOpen opened = open(path);
  if (!opened.sink) {
    throw CliFailure(exit_status::kFailure,
                     "traccia non apribile: " + path + " (" + std::strerror(opened.error) + ")");
  }
  return std::move(opened.sink);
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

LineTrace::LineTrace(const std::string& path, Setup setup)
    : path_(path), setup_(std::move(setup)), sink_(OpenTraceFile(path, setup_.open)) {}

void LineTrace::Opened(int port) {
  open_path_ = setup_.port_path(port);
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
                               LineTrace::Setup setup)
    : line_(line) {
  if (!path) return;
  trace_.emplace(*path, std::move(setup));
  line_.SetTap(&*trace_);
}

LineTraceScope::~LineTraceScope() {
  if (trace_) line_.SetTap(nullptr);
}

// As the log: one write(2) a line with O_APPEND, so a line lands whole and stays even
// if the program is killed right after. After a line that could not be written nothing
// more is tried (a reader that stopped would cost each line its stall); the trace only
// watches the line, and the command goes on with its own result, the stop told once.
void LineTrace::Append(std::string_view fields) {
  if (failed_) return;
  std::string line = IsoTime(setup_.clock());
  line += ' ';
  line += fields;
  line += '\n';
  const int error = sink_(line);
  if (error == 0) return;
  failed_ = true;
  if (setup_.stopped) {
    setup_.stopped("traccia interrotta: " + path_ + " (" + std::strerror(error) + ")");
  }
}

}  // namespace vardek
