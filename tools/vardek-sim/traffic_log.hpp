#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vardek {

// The --log file: one line per event, "SECONDS EVENT", with the seconds since the
// simulator started (microseconds). Bytes are written as "rx N: HH HH ... | text" or
// "tx N: ...", the text with \r, \n, \t, \\ and \xHH for what is not printable. Each
// line is flushed at once, so the log can be read while the simulator runs. Without a
// file nothing is logged.
class TrafficLog {
 public:
  using Clock = std::chrono::steady_clock;

  // Throws ToolError when the file cannot be created.
  TrafficLog(const std::optional<std::string>& path, Clock::time_point start);
  ~TrafficLog();
  TrafficLog(const TrafficLog&) = delete;
  TrafficLog& operator=(const TrafficLog&) = delete;

  void Event(std::string_view text);
  void Bytes(std::string_view direction, std::span<const std::uint8_t> bytes);

 private:
  std::FILE* file_ = nullptr;
  Clock::time_point start_;
};

}  // namespace vardek
