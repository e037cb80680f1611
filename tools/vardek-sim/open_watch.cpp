#include "vardek-sim/open_watch.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

OpenWatch::OpenWatch(const std::string& slave_path) {
  fd_.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!fd_.IsOpen() || inotify_add_watch(fd_.Get(), slave_path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    throw SystemError("cannot watch " + slave_path);
  }
}

std::vector<OpenWatch::Change> OpenWatch::TakeChanges() {
  std::vector<Change> changes;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = read(fd_.Get(), buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return changes;
    for (ssize_t at = 0; at < count;) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost; assume the program holds the port, a hang-up on the master
        // will say otherwise.
        if (opens_ == 0) changes.push_back(Change::kOpened);
        opens_ = 1;
      } else if ((event.mask & IN_OPEN) != 0) {
        if (opens_++ == 0) changes.push_back(Change::kOpened);
      } else if ((event.mask & IN_CLOSE) != 0 && opens_ > 0) {
        if (--opens_ == 0) changes.push_back(Change::kClosed);
      }
    }
  }
}

}  // namespace vardek
