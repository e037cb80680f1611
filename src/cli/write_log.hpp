#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/unique_fd.hpp"

namespace vardek {

// The --log of a write: appended to, one line per written byte and one for the verify,
// each handed to the system as soon as it is known, so an interrupted run leaves a true
// record. Without a path it records nothing. A line that cannot be written (a full disk,
// an I/O error) ends the record: Failure() says so, and the run must stop and not end
// with status 0.
class WriteLog {
 public:
  // Opens (creating) the log at `path` for appending, if a path is given. Throws
  // CliFailure (status 1) when it cannot.
  explicit WriteLog(const std::optional<std::string>& path);

  void SetPort(std::string port) { port_ = std::move(port); }
  // TIME PORT INDEX OLD NEW ack|noack
  void Byte(int index, std::int16_t old_value, std::int16_t new_value, bool acknowledged);
  // TIME PORT verify match|mismatch|skipped
  void Verify(std::string_view result);
  // The message for the first line that could not be written, if any.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  void Append(const std::string& fields);

  UniqueFd fd_;
  std::string path_;
  std::string port_;
  std::optional<std::string> failure_;
};

// The time now as ISO 8601 in UTC with milliseconds: 2026-12-24T07:35:44.123Z.
std::string IsoTimeNow();

}  // namespace vardek
