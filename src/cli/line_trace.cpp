#include "cli/line_trace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/cli_failure.hpp"

namespace vardek {
namespace {

int OpenTraceFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw CliFailure(cli_status::kFailure,
                     "traccia non apribile: " + path + " (" + std::strerror(errno) + ")");
  }
  return fd;
}

}  // namespace

std::string BurstFields(char direction, std::span<const std::uint8_t> bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string fields(1, direction);
  std::string printable;
  for (const std::uint8_t byte : bytes) {
    fields += ' ';
    fields += kDigits[byte >> 4];
    fields += kDigits[byte & 0xF];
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
// if the program is killed right after. A line that cannot be written is lost; the
// trace only watches the line.
void LineTrace::Append(std::string_view fields) {
  std::string line = IsoTime(clock_());
  line += ' ';
  line += fields;
  line += '\n';
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t count = ::write(fd_.Get(), line.data() + written, line.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace vardek
