#include "host/terminal/posix_serial_line.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include "host/terminal/posix_serial_cause.hpp"
#include "host/terminal/posix_serial_settings.hpp"
#include "host/terminal/uucp_lock.hpp"

namespace vardek {

namespace {

// A write that makes no progress for this long has failed: with no flow control a
// working line never stalls.
constexpr int kSendStallMilliseconds = 2000;
// Reads per Service, so that a flooding peer cannot hold the program in one call.
constexpr int kReadsPerService = 16;

// Pseudo-terminals and some adapters have no modem lines and no counters.
bool NotSupported(int error) {
  return error == ENOTTY || error == EINVAL;
}

bool DeviceGone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

// The driver's count of lost bytes (hardware overruns and tty buffer overruns), when it
// keeps one.
std::optional<std::uint64_t> OverrunCount(int fd) {
#if defined(__linux__) && defined(TIOCGICOUNT)
  serial_icounter_struct counters{};
  if (ioctl(fd, TIOCGICOUNT, &counters) < 0) return std::nullopt;
  return static_cast<std::uint64_t>(static_cast<unsigned>(counters.overrun)) +
         static_cast<unsigned>(counters.buf_overrun);
#else
  (void)fd;
  return std::nullopt;
#endif
}

// DTR on, RTS off. open() has already raised both; RTS can only be cleared now.
// Returns the cause when the lines cannot be set.
std::optional<std::string> SetModemLines(int fd) {
  int dtr = TIOCM_DTR;
  if (ioctl(fd, TIOCMBIS, &dtr) < 0 && !NotSupported(errno)) return OpenFailureCause(errno);
  int rts = TIOCM_RTS;
  if (ioctl(fd, TIOCMBIC, &rts) < 0 && !NotSupported(errno)) return OpenFailureCause(errno);
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) == 0 && ((lines & TIOCM_DTR) == 0 || (lines & TIOCM_RTS) != 0)) {
    return kCauseModemLines;
  }
  return std::nullopt;
}

}  // namespace

PosixSerialLine::PosixSerialLine(PortPaths paths) : paths_(std::move(paths)) {}

PosixSerialLine::~PosixSerialLine() {
  Close();
}

PortOpenResult PosixSerialLine::Open(int port) {
  Close();
  if (port != 1 && port != 2) return PortOpenResult{false, kCauseMissing};
  const std::string& path = port == 1 ? paths_.com1 : paths_.com2;
  if (path.empty()) return PortOpenResult{false, kCauseMissing};
  // Tools that lock only the UUCP way are respected; the port is not even opened.
  if (std::optional<std::string> cause = UucpLockCause(path)) return PortOpenResult{false, *cause};

  // O_NOCTTY: the port must never become the controlling terminal (SIGHUP on hang-up).
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return PortOpenResult{false, OpenFailureCause(errno)};
  if (isatty(fd_) == 0) return Fail(kCauseNotSerial);
  // flock is what other serial programs honour; TIOCEXCL is enforced by the kernel for
  // everyone but root.
  if (flock(fd_, LOCK_EX | LOCK_NB) < 0) return Fail(OpenFailureCause(errno));
  ioctl(fd_, TIOCEXCL);

  termios previous{};
  if (tcgetattr(fd_, &previous) < 0) return Fail(OpenFailureCause(errno));
  previous_settings_ = std::make_unique<termios>(previous);
  const termios wanted = LineSettings(previous);
  if (tcsetattr(fd_, TCSANOW, &wanted) < 0) return Fail(OpenFailureCause(errno));
  termios actual{};
  if (tcgetattr(fd_, &actual) < 0) return Fail(OpenFailureCause(errno));
  if (!SettingsHeld(wanted, actual)) return Fail(kCauseSettingsRefused);
  if (std::optional<std::string> cause = SetModemLines(fd_)) return Fail(std::move(*cause));

  tcflush(fd_, TCIOFLUSH);
  decoder_.Reset();
  Received().Reset();
  const std::optional<std::uint64_t> overruns = OverrunCount(fd_);
  has_counters_ = overruns.has_value();
  overrun_count_ = overruns.value_or(0);
  open_port_ = port;
  return PortOpenResult{true, {}};
}

PortOpenResult PosixSerialLine::Fail(std::string cause) {
  if (previous_settings_) {
    tcsetattr(fd_, TCSANOW, previous_settings_.get());
    previous_settings_.reset();
  }
  ReleaseDescriptor();
  return PortOpenResult{false, std::move(cause)};
}

void PosixSerialLine::Close() {
  if (open_port_ == 0) return;
  if (fd_ >= 0) {
    // Every queued byte leaves before DTR drops. tcdrain returns once the driver has
    // sent them, so no settle time is added.
    while (tcdrain(fd_) < 0 && errno == EINTR) {
    }
    const termios restored = RestoredSettings(*previous_settings_);
    tcsetattr(fd_, TCSANOW, &restored);
    int dtr = TIOCM_DTR;
    ioctl(fd_, TIOCMBIC, &dtr);
    ReleaseDescriptor();
  }
  previous_settings_.reset();
  open_port_ = 0;
}

bool PosixSerialLine::Send(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (fd_ < 0) return false;
    const ssize_t written = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      if (DeviceGone(errno)) LineGone();
      return false;
    }
    // The driver's output buffer is full: wait until it takes more, but not forever.
    pollfd writable{fd_, POLLOUT, 0};
    int ready = 0;
    do {
      ready = poll(&writable, 1, kSendStallMilliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    if ((writable.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      LineGone();
      return false;
    }
  }
  return true;
}

void PosixSerialLine::Service(short revents) {
  if (fd_ < 0) return;
  // What arrived before a hang-up is still delivered.
  ReadAvailable();
  if (fd_ < 0) return;
  if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    LineGone();
    return;
  }
  CheckOverruns();
}

void PosixSerialLine::ReadAvailable() {
  std::array<std::uint8_t, 4096> chunk{};
  for (int i = 0; i < kReadsPerService; ++i) {
    const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
    if (count > 0) {
      decoder_.Feed(std::span(chunk.data(), static_cast<std::size_t>(count)), Received());
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return;
    // End of file (a hang-up), EIO from an unplugged adapter, or worse.
    LineGone();
    return;
  }
}

void PosixSerialLine::CheckOverruns() {
  if (!has_counters_) return;
  const std::optional<std::uint64_t> count = OverrunCount(fd_);
  if (!count) return;
  if (*count > overrun_count_) Received().MarkReceiveError();
  overrun_count_ = *count;
}

void PosixSerialLine::LineGone() {
  Received().MarkLineGone();
  ReleaseDescriptor();
}

void PosixSerialLine::ReleaseDescriptor() {
  if (fd_ < 0) return;
  ioctl(fd_, TIOCNXCL);
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vardek
