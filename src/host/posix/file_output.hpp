#pragma once

#include <chrono>
#include <string_view>

#include "host/unique_fd.hpp"

namespace vardek {

// How long a write to a file, a FIFO or a device may make no progress before it counts
// as failed: a reader that takes nothing for this long is not coming back in time.
inline constexpr std::chrono::milliseconds kWriteStall{2000};

// Writes all of `bytes` to `fd`, which may be non-blocking: when the object takes no
// more for now (a full FIFO, a busy tty), poll(2) waits until it does, at most `stall`
// each time. Returns 0, or the errno of the failed write (ETIMEDOUT after a stall).
int WriteAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds stall = kWriteStall);

// Opens (creating) the file at `path` for appending records to it, without blocking and
// without ever making it the controlling terminal: a FIFO with no reader fails at once
// (ENXIO) instead of waiting for one. The descriptor stays non-blocking; write to it with
// WriteAllWithin. Not open (errno set) on failure.
UniqueFd OpenForAppending(const char* path);

}  // namespace vardek
