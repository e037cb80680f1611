#include "host/curses/terminal_host.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/curses/bell.hpp"
#include "host/curses/curses_input.hpp"
#include "host/curses/curses_session.hpp"
#include "host/curses/screen_renderer.hpp"
#include "host/curses/terminfo_strings.hpp"
#include "host/fatal_error.hpp"
#include "host/instant.hpp"
#include "host/posix/signals.hpp"

namespace vardek {
namespace {

void RequireTerminal(int fd, const char* name) {
  if (::isatty(fd) == 0) {
    throw FatalError("Terminale non disponibile", name, std::strerror(errno));
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::string_view(codeset) == "UTF-8";
}

bool IsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term).starts_with("linux");
}

// Milliseconds for poll(2) until the earlier of the two instants, rounded up so that
// the wait never wakes just short of its deadline; -1 (no limit) without either.
int TimeoutMs(Instant now, std::optional<Instant> deadline, std::optional<Instant> other) {
  std::optional<Instant> wake = deadline;
  if (other && (!wake || *other < *wake)) wake = other;
  if (!wake) return -1;
  if (*wake <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

struct TerminalHost::Impl {
  Impl(PortPaths paths, bool unicode, bool linux_console)
      : serial(std::move(paths)),
        renderer(unicode),
        input(linux_console),
        bell(linux_console, WriteToTerminal, [] { beep(); }) {}

  PosixSerialLine serial;
  // Before curses starts, so that curses leaves these signals alone.
  SignalPipe signals;
  ResizeSignalGate resize_gate;
  CursesSession curses;
  ScreenRenderer renderer;
  CursesInput input;
  Bell bell;
  bool resized = false;
  bool running = true;
};

TerminalHost::TerminalHost(PortPaths paths) {
  RequireTerminal(STDIN_FILENO, "stdin");
  RequireTerminal(STDOUT_FILENO, "stdout");
  std::setlocale(LC_ALL, "");
  impl_ = std::make_unique<Impl>(std::move(paths), LocaleIsUtf8(), IsLinuxConsole());
}

TerminalHost::~TerminalHost() {
  Shutdown();
}

void TerminalHost::Shutdown(EndCursor cursor) {
  if (!impl_ || !impl_->running) return;
  Impl& host = *impl_;
  host.running = false;
  host.serial.Close();
  // The last screen as the program left it, which stays on the terminal.
  host.renderer.Render(Screen(), false);
  host.bell.Restore();
  host.renderer.RestoreCursor();
  if (cursor == EndCursor::kProgramCursor) {
    host.curses.End(std::min(Screen().CursorRow(), host.renderer.RowsUsed()),
                    Screen().CursorColumn());
  } else {
    // Whatever the program was doing (a field being edited), what follows starts on a
    // clean line instead of over the screen.
    host.curses.End(host.renderer.RowBelowDrawing(Screen()), 1);
  }
}

SerialLine& TerminalHost::Serial() {
  return impl_->serial;
}

Instant TerminalHost::Now() {
  return SteadyNow();
}

void TerminalHost::WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) {
  Impl& host = *impl_;
  if (host.running) host.bell.Service(Now());
  if (ready() || !host.running) return;
  for (;;) {
    host.renderer.Render(Screen(), std::exchange(host.resized, false));

    const int serial_fd = host.serial.PollDescriptor();
    std::array<pollfd, 3> watched = {{
        {STDIN_FILENO, POLLIN, 0},
        {host.signals.ReadDescriptor(), POLLIN, 0},
        {serial_fd, POLLIN, 0},
    }};
    const nfds_t count = serial_fd >= 0 ? 3 : 2;
    const int timeout = TimeoutMs(Now(), deadline, host.bell.NextDue());
    timespec limit{timeout / 1000, (timeout % 1000) * 1'000'000L};
    const int events = ::ppoll(watched.data(), count, timeout < 0 ? nullptr : &limit,
                               &host.resize_gate.OpenMask());
    const bool interrupted = events < 0 && errno == EINTR;
    if (events < 0 && !interrupted) {
      throw FatalError("Terminale non disponibile", "poll", std::strerror(errno));
    }

    if (interrupted || (watched[1].revents & POLLIN) != 0) {
      if (const std::optional<int> signal = host.signals.TakeSignal()) {
        throw TerminationRequested(*signal);
      }
    }
    // The terminal has gone away (a closed window, a dropped connection).
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      throw TerminationRequested(SIGHUP);
    }
    if (interrupted || (watched[0].revents & POLLIN) != 0) {
      CursesInput::Burst burst = host.input.Read();
      host.resized = host.resized || burst.resized;
      for (KeyCode key : burst.keys) Keys().Press(key);
    }
    host.serial.Service(count == 3 ? watched[2].revents : 0);
    host.bell.Service(Now());

    if (ready()) return;
    if (deadline && Now() >= *deadline) return;
  }
}

void TerminalHost::ErrorBeep() {
  if (impl_->running) impl_->bell.Ring(Now());
}

}  // namespace vardek
