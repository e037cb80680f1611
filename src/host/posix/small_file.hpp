#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vardek {

// The whole text of the regular file at `path` when it holds at most `max_bytes`; nothing
// when it cannot be read, is longer, is a symbolic link, or is anything but a regular
// file (a FIFO, a device, a socket, a folder). The open cannot block and touches nothing
// but regular files: for names in folders anyone may write (/run/lock) and for /proc.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t max_bytes);

}  // namespace vardek
