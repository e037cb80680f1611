#pragma once

#include <memory>

#include "host/host.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_serial_line.hpp"

namespace vardek {

// The host on a real terminal: ncursesw renders the text screen, terminal input is
// decoded into key codes, termios drives the serial port, and every wait blocks in
// poll(2) on the terminal and the port.
class TerminalHost final : public Host {
 public:
  // Takes over the terminal. Throws FatalError when standard input or output is not a
  // terminal.
  explicit TerminalHost(PortPaths paths);
  // Restores the terminal if Shutdown has not done so yet (cursor below the screen).
  ~TerminalHost() override;

  // Where the terminal's cursor is left for what follows the program.
  enum class EndCursor {
    kProgramCursor,  // where the program has it: under "Ciao" after the normal end
    kBelowScreen,    // at the start of the line below the last row used
  };

  // Gives the terminal back: cursor shape, bell, colours and modes as they were, with
  // the last screen left visible in the normal screen buffer. Safe to call twice.
  void Shutdown(EndCursor cursor = EndCursor::kBelowScreen);

  SerialLine& Serial() override;
  FileSystem& Files() override { return files_; }
  Instant Now() override;
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override;
  void ErrorBeep() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PosixFileSystem files_;
};

}  // namespace vardek
