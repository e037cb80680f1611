#include "cli/write_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_failure.hpp"

namespace vardek {

WriteLog::WriteLog(const std::optional<std::string>& path) {
  if (!path) return;
  fd_ = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    std::string message = "registro non apribile: ";
    message += *path;
    message += " (";
    message += std::strerror(errno);
    message += ")";
    throw CliFailure(cli_status::kFailure, message);
  }
}

WriteLog::~WriteLog() {
  if (fd_ >= 0) ::close(fd_);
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

void WriteLog::Verify(std::string_view result) {
  std::string fields = "verify ";
  fields += result;
  Append(fields);
}

// One write(2) per line with O_APPEND: the line lands whole, and stays even if the
// program is killed right after.
void WriteLog::Append(const std::string& fields) {
  if (fd_ < 0) return;
  std::string line = IsoTime(clock_());
  line += ' ';
  line += port_;
  line += ' ';
  line += fields;
  line += '\n';
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t count = ::write(fd_, line.data() + written, line.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace vardek
