#include "vardek-sim/traffic_log.hpp"

#include <cinttypes>

#include "host/hex_digits.hpp"
#include "vardek-sim/tool_error.hpp"

namespace vardek {

namespace {

std::string Escaped(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    switch (byte) {
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        if (byte >= 0x20 && byte < 0x7F) {
          text.push_back(static_cast<char>(byte));
        } else {
          text += "\\x" + TwoHexDigits(byte, HexCase::kUpper);
        }
    }
  }
  return text;
}

}  // namespace

TrafficLog::TrafficLog(const std::optional<std::string>& path, Clock::time_point start)
    : start_(start) {
  if (!path) return;
  file_ = std::fopen(path->c_str(), "w");
  if (file_ == nullptr) throw SystemError("cannot create the log " + *path);
}

TrafficLog::~TrafficLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void TrafficLog::Event(std::string_view text) {
  if (file_ == nullptr) return;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
  std::fprintf(
      file_, "%6" PRId64 ".%06" PRId64 " %.*s\n", static_cast<std::int64_t>(elapsed / 1'000'000),
      static_cast<std::int64_t>(elapsed % 1'000'000), static_cast<int>(text.size()), text.data());
  std::fflush(file_);
}

void TrafficLog::Bytes(std::string_view direction, std::span<const std::uint8_t> bytes) {
  if (file_ == nullptr) return;
  std::string text(direction);
  text += ' ';
  text += std::to_string(bytes.size());
  text += ':';
  for (const std::uint8_t byte : bytes) {
    text += ' ';
    text += TwoHexDigits(byte, HexCase::kUpper);
  }
  text += " | ";
  text += Escaped(bytes);
  Event(text);
}

}  // namespace vardek
