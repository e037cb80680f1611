#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/iso_time.hpp"
#include "cli/record_file.hpp"
#include "host/line_tap.hpp"
#include "host/serial_line.hpp"

namespace vardek {

// The --trace of a device command: what crosses the line, appended to FILE as it
// crosses, one line each with one write(2), the time first as in the log:
//   TIME + PATH                     the port opened (DTR up)
//   TIME > 58 |X|                   bytes sent, in hex and then printable
//   TIME < 45 72 72 2E 0D 0A |Err...|   bytes received in one burst
//   TIME ! errore di ricezione      a framing error, break or overrun
//   TIME - PATH                     the port closed (DTR down)
// A line that cannot be written ends the trace: `stopped` is told why, once.
class LineTrace final : public LineTap {
 public:
  // What a trace needs besides its FILE: how to open it, the time of day, the device of
  // COM1 or COM2, and where to say that the trace stopped.
  struct Setup {
    RecordOpener open;
    WallClock clock;
    std::function<std::string(int)> port_path;
    std::function<void(const std::string& message)> stopped;
  };

  // Opens (creating) FILE for appending. Throws CliFailure (status 1) when it cannot.
  LineTrace(const std::string& path, Setup setup);

  void Opened(int port) override;
  void Closed() override;
  void Sent(std::span<const std::uint8_t> bytes) override;
  void Received(std::span<const std::uint8_t> bytes) override;
  void ReceiveError() override;

 private:
  void Append(std::string_view fields);

  std::string path_;
  Setup setup_;
  RecordSink sink_;
  std::string open_path_;
  bool failed_ = false;
};

// The --trace FILE of a command, if it has one, on `line` for as long as this lives.
class LineTraceScope {
 public:
  LineTraceScope(SerialLine& line, const std::optional<std::string>& path, LineTrace::Setup setup);
  ~LineTraceScope();
  LineTraceScope(const LineTraceScope&) = delete;
  LineTraceScope& operator=(const LineTraceScope&) = delete;

 private:
  SerialLine& line_;
  std::optional<LineTrace> trace_;
};

// "> 58 |X|": the direction, each byte as two hex digits, and the bytes again with
// every one outside printable ASCII as '.'.
std::string BurstFields(char direction, std::span<const std::uint8_t> bytes);

}  // namespace vardek
