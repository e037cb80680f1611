#include "cli/write_log.hpp"

#include <cstring>

#include "cli/cli_failure.hpp"

namespace vardek {

namespace {

std::string FailureText(const char* what, const std::string& path, int error) {
  std::string message = what;
  message += path;
  message += " (";
  message += std::strerror(error);
  message += ")";
  return message;
}

}  // namespace

// Non-blocking, so that a FIFO without a reader fails here, before anything is sent,
// instead of holding the program.
WriteLog::WriteLog(const std::optional<std::string>& path, const RecordOpener& open) {
  if (!path) return;
  path_ = *path;
  RecordOpen opened = open(*path);
  if (!opened.sink) {
    throw CliFailure(exit_status::kFailure,
                     FailureText("registro non apribile: ", *path, opened.error));
  }
  sink_ = std::move(opened.sink);
}

void WriteLog::Byte(int index, std::int16_t old_value, std::int16_t new_value, bool acknowledged,
                    bool resent) {
  std::string fields = std::to_string(index);
  fields += ' ';
  fields += std::to_string(old_value);
  fields += ' ';
  fields += std::to_string(new_value);
  fields += acknowledged ? " ack" : " noack";
  if (acknowledged && resent) fields += " resent";
  Append(fields);
}

void WriteLog::Twice(int index) {
  Append("twice " + std::to_string(index));
}

void WriteLog::Verify(std::string_view result) {
  std::string fields = "verify ";
  fields += result;
  Append(fields);
}

// One write(2) per line with O_APPEND: the line lands whole, and stays even if the
// program is killed right after. After a line that could not be written nothing more is
// tried: the record has a gap, and the run stops.
void WriteLog::Append(const std::string& fields) {
  if (!sink_ || failure_) return;
  std::string line = IsoTime(clock_());
  line += ' ';
  line += port_;
  line += ' ';
  line += fields;
  line += '\n';
  if (const int error = sink_(line); error != 0) {
    failure_ = FailureText("registro non scritto: ", path_, error);
  }
}

}  // namespace vardek
