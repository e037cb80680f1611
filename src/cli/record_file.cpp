/*
 * Opens a record file and returns a sink whose copies share the descriptor, open until the last
 * copy is gone.
 */
#include "cli/record_file.hpp"

#include <cerrno>
#include <memory>

#include "host/posix/file_output.hpp"

namespace vardek {

RecordOpen OpenRecordFile(const std::string& path) {
  auto fd = std::make_shared<UniqueFd>(OpenForAppending(path.c_str()));
  if (!fd->IsOpen()) return RecordOpen{{}, errno};
  return RecordOpen{[fd](std::string_view line) { return WriteAllWithin(fd->Get(), line); }, 0};
}

}  // namespace vardek
