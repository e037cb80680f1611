#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/iso_time.hpp"
#include "cli/record_file.hpp"

namespace vardek {

// The --log of a write: appended to, one line per written byte and one for the verify,
// each handed to the system as soon as it is known, so an interrupted run leaves a true
// record. Without a path it records nothing. A line that cannot be written (a full disk,
// an I/O error) ends the record: Failure() says so, and the run must stop and not end
// with status 0.
class WriteLog {
 public:
  // Opens (creating) the log at `path` for appending through `open`, if a path is given.
  // Throws CliFailure (status 1) when it cannot.
  WriteLog(const std::optional<std::string>& path, const RecordOpener& open);

  void SetPort(std::string port) { port_ = std::move(port); }
  // Where each line's time comes from (the system clock unless set).
  void SetClock(WallClock clock) { clock_ = std::move(clock); }
  // TIME PORT INDEX OLD NEW ack|noack, and a seventh field "resent" for a byte
  // acknowledged only when it was sent the second time.
  void Byte(int index, std::int16_t old_value, std::int16_t new_value, bool acknowledged,
            bool resent);
  // TIME PORT twice INDEX: the write command for INDEX was acknowledged once more than
  // it was sent, and the extra byte 6 confirmed nothing.
  void Twice(int index);
  // TIME PORT verify match|mismatch|skipped
  void Verify(std::string_view result);
  // The message for the first line that could not be written, if any.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  void Append(const std::string& fields);

  RecordSink sink_;
  std::string path_;
  std::string port_;
  std::optional<std::string> failure_;
  WallClock clock_ = [] { return std::chrono::system_clock::now(); };
};

}  // namespace vardek
