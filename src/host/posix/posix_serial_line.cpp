#include "host/posix/posix_serial_line.hpp"

#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include "host/instant.hpp"
#include "host/posix/output_drain.hpp"
#include "host/posix/port_open.hpp"
#include "host/posix/posix_serial_cause.hpp"
#include "host/posix/posix_serial_settings.hpp"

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

// Whether the tty open on `fd` is the program's own terminal: the device of standard
// input, output or error, or the controlling terminal under any name (/dev/tty
// included, whose device number is not the terminal's own).
bool IsOwnTerminal(int fd) {
  struct stat port {};
  if (fstat(fd, &port) != 0) return false;
  for (const int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat status {};
    if (fstat(own, &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == port.st_rdev) {
      return true;
    }
  }
  // A terminal tells its session only to the processes it is the controlling terminal of.
  const pid_t session = tcgetsid(fd);
  return session >= 0 && session == getsid(0);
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

// The port's output as the bounded drain sees it.
class TtyOutput final : public PortOutput {
 public:
  explicit TtyOutput(int fd) : fd_(fd) {}

  std::optional<std::size_t> Queued() override {
    int count = 0;
    if (ioctl(fd_, TIOCOUTQ, &count) < 0 || count < 0) return std::nullopt;
    return static_cast<std::size_t>(count);
  }
  int Drain() override { return tcdrain(fd_) == 0 ? 0 : errno; }
  void Discard() override { tcflush(fd_, TCOFLUSH); }
  Instant Now() override { return SteadyNow(); }
  void Wait(Instant duration) override {
    poll(nullptr, 0,
         static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
  }

 private:
  int fd_;
};

}  // namespace

PosixSerialLine::PosixSerialLine(PortPaths paths, std::vector<std::string> lock_folders)
    : paths_(std::move(paths)), lock_folders_(std::move(lock_folders)) {}

PosixSerialLine::~PosixSerialLine() {
  Close();
}

PortOpenResult PosixSerialLine::Open(int port) {
  Close();
  if (port != 1 && port != 2) return PortOpenResult{false, kCauseMissing};
  const std::string& path = port == 1 ? paths_.com1 : paths_.com2;
  if (path.empty()) return PortOpenResult{false, kCauseMissing};
  // Tools that lock only the UUCP way are respected; the port is not even opened.
  if (std::optional<std::string> cause = UucpLockCause(path, lock_folders_))
    return PortOpenResult{false, *cause};

  fd_ = OpenSerialDevice(path);
  if (!fd_.IsOpen()) return PortOpenResult{false, OpenFailureCause(errno)};
  if (isatty(fd_.Get()) == 0) return Fail(kCauseNotSerial);
  // Nothing may be set on the user's own terminal, not even the exclusive mode: the
  // descriptor is only closed.
  if (IsOwnTerminal(fd_.Get())) {
    fd_.Reset();
    return PortOpenResult{false, kCauseOwnTerminal};
  }
  // flock is what other serial programs honour; TIOCEXCL is enforced by the kernel for
  // everyone but root.
  if (flock(fd_.Get(), LOCK_EX | LOCK_NB) < 0) return Fail(OpenFailureCause(errno));
  ioctl(fd_.Get(), TIOCEXCL);

  termios previous{};
  if (tcgetattr(fd_.Get(), &previous) < 0) return Fail(OpenFailureCause(errno));
  previous_settings_ = std::make_unique<termios>(previous);
  const termios wanted = LineSettings(previous);
  if (tcsetattr(fd_.Get(), TCSANOW, &wanted) < 0) return Fail(OpenFailureCause(errno));
  termios actual{};
  if (tcgetattr(fd_.Get(), &actual) < 0) return Fail(OpenFailureCause(errno));
  if (!SettingsHeld(wanted, actual)) return Fail(kCauseSettingsRefused);
  if (std::optional<std::string> cause = SetModemLines(fd_.Get())) return Fail(std::move(*cause));

  tcflush(fd_.Get(), TCIOFLUSH);
  decoder_.Reset();
  Received().Reset();
  const std::optional<std::uint64_t> overruns = OverrunCount(fd_.Get());
  has_counters_ = overruns.has_value();
  overrun_count_ = overruns.value_or(0);
  open_port_ = port;
  TapOpened(port);
  return PortOpenResult{true, {}};
}

PortOpenResult PosixSerialLine::Fail(std::string cause) {
  if (previous_settings_) {
    tcsetattr(fd_.Get(), TCSANOW, previous_settings_.get());
    previous_settings_.reset();
  }
  ReleaseDescriptor();
  return PortOpenResult{false, std::move(cause)};
}

void PosixSerialLine::Close() {
  if (open_port_ == 0) return;
  if (fd_.IsOpen()) {
    // Every queued byte leaves before DTR drops, within a bound. tcdrain returns once
    // the driver has sent them, so no settle time is added.
    TtyOutput output(fd_.Get());
    DrainWithin(output);
    const termios restored = RestoredSettings(*previous_settings_);
    tcsetattr(fd_.Get(), TCSANOW, &restored);
    int dtr = TIOCM_DTR;
    ioctl(fd_.Get(), TIOCMBIC, &dtr);
    ReleaseDescriptor();
  }
  previous_settings_.reset();
  TapClosed();
  open_port_ = 0;
}

bool PosixSerialLine::Send(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (!fd_.IsOpen()) return false;
    const ssize_t written = ::write(fd_.Get(), bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      TapSent(bytes.subspan(sent, static_cast<std::size_t>(written)));
      sent += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      if (DeviceGone(errno)) LineGone();
      return false;
    }
    // The driver's output buffer is full: wait until it takes more, but not forever.
    pollfd writable{fd_.Get(), POLLOUT, 0};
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
  if (!fd_.IsOpen()) return;
  // What arrived before a hang-up is still delivered.
  ReadAvailable();
  if (!fd_.IsOpen()) return;
  if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    LineGone();
    return;
  }
  CheckOverruns();
}

void PosixSerialLine::ReadAvailable() {
  std::array<std::uint8_t, 4096> chunk{};
  for (int i = 0; i < kReadsPerService; ++i) {
    const ssize_t count = ::read(fd_.Get(), chunk.data(), chunk.size());
    if (count > 0) {
      decoder_.Feed(std::span(chunk.data(), static_cast<std::size_t>(count)), Received());
      Received().EndBurst();
      // A read that leaves room in the chunk has taken all there was: another would only
      // say EAGAIN.
      if (static_cast<std::size_t>(count) < chunk.size()) return;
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
  const std::optional<std::uint64_t> count = OverrunCount(fd_.Get());
  if (!count) return;
  if (*count > overrun_count_) Received().MarkReceiveError();
  overrun_count_ = *count;
}

void PosixSerialLine::LineGone() {
  Received().MarkLineGone();
  ReleaseDescriptor();
}

void PosixSerialLine::ReleaseDescriptor() {
  if (!fd_.IsOpen()) return;
  ioctl(fd_.Get(), TIOCNXCL);
  flock(fd_.Get(), LOCK_UN);
  fd_.Reset();
}

}  // namespace vardek
