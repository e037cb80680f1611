#include "host/posix/file_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace vardek {
namespace {

// A FIFO whose reader has gone answers a write with EPIPE and SIGPIPE; the signal would
// end the program with the port's settings not given back. It is held off for the write
// and, when a write met EPIPE, taken away unseen, so that EPIPE is reported like any
// other failure. A SIGPIPE sent from outside meanwhile (no EPIPE) stays for the caller.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeHeld() {
    if (broken_ && !already_pending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  void Broken() { broken_ = true; }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool already_pending_ = false;
  bool broken_ = false;
};

}  // namespace

int WriteAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds stall) {
  SigpipeHeld held;
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EPIPE) held.Broken();
    if (count < 0 && errno != EAGAIN) return errno;
    pollfd writable{fd, POLLOUT, 0};
    int ready = 0;
    do {
      ready = ::poll(&writable, 1, static_cast<int>(stall.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    // A reader gone or a device in error: the next write says which.
  }
  return 0;
}

UniqueFd OpenForAppending(const char* path) {
  return UniqueFd(
      ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666));
}

}  // namespace vardek
