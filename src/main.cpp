// The vardek program: the command line, the terminal, the run, and the report of a
// fatal error once the terminal has been given back.

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/driver.hpp"
#include "app/fatal_report.hpp"
#include "cli/cli_main.hpp"
#include "cli/cli_options.hpp"
#include "cli/cli_usage.hpp"
#include "generated/version_text.hpp"
#include "host/curses/terminal_host.hpp"
#include "host/fatal_error.hpp"
#include "model/program_state.hpp"
#include "options/port_options.hpp"

namespace {

constexpr int kUsageErrorStatus = 2;
constexpr int kFatalErrorStatus = 1;
constexpr int kSignalStatusBase = 128;

int Run(const vardek::PortPaths& paths) {
  // A save past the file-size limit then fails with EFBIG and is reported on screen,
  // instead of the signal ending the program with the edits.
  std::signal(SIGXFSZ, SIG_IGN);
  std::optional<vardek::TerminalHost> host;
  try {
    host.emplace(paths);
  } catch (const vardek::FatalError& error) {
    std::cerr << vardek::FatalReport(error);
    return kFatalErrorStatus;
  }
  // The terminal is given back before anything is written to standard error, so the
  // report stays readable below the last screen.
  try {
    vardek::ProgramState state;
    const int status = vardek::RunProgram(state, *host);
    host->Shutdown(vardek::TerminalHost::EndCursor::kProgramCursor);
    return status;
  } catch (const vardek::FatalError& error) {
    host->Shutdown();
    std::cerr << vardek::FatalReport(error);
    return kFatalErrorStatus;
  } catch (const vardek::TerminationRequested& request) {
    host->Shutdown();
    return kSignalStatusBase + request.Signal();
  } catch (const std::exception& error) {
    host->Shutdown();
    std::cerr << "vardek: errore interno: " << error.what() << '\n';
    return kFatalErrorStatus;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is the program's name; a program started with an empty argv has none.
  const std::vector<std::string_view> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
  // A command as the first operand selects the command-line mode, which never starts
  // curses.
  if (vardek::CommandOfArguments(arguments)) return vardek::RunCommandLine(arguments);
  const vardek::CommandLine command_line = vardek::ParseCommandLine(arguments);
  switch (command_line.action) {
    case vardek::CommandLine::Action::kHelp:
      std::cout << vardek::UsageText() << vardek::CommandsOverview();
      return 0;
    case vardek::CommandLine::Action::kVersion:
      std::cout << vardek::VersionText("vardek");
      return 0;
    case vardek::CommandLine::Action::kUsageError:
      std::cerr << "vardek: " << command_line.error << '\n'
                << "Usare \"vardek --help\" per l'elenco delle opzioni.\n";
      return kUsageErrorStatus;
    case vardek::CommandLine::Action::kRun:
      break;
  }
  return Run(
      vardek::ResolvePortPaths(command_line, [](const char* name) { return std::getenv(name); }));
}
