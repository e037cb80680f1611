// The vardek program: the command line, the terminal, the run, and the report of a
// fatal error once the terminal has been given back.

#include <csignal>
#include <cstdio>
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
#include "host/posix/standard_output.hpp"
#include "model/program_state.hpp"
#include "options/exit_status.hpp"
#include "options/port_options.hpp"
#include "options/program_options.hpp"

namespace {

namespace exit_status = vardek::exit_status;

int Run(const vardek::PortPaths& paths) {
  std::optional<vardek::TerminalHost> host;
  try {
    host.emplace(paths);
  } catch (const vardek::FatalError& error) {
    std::cerr << vardek::FatalReport(error);
    return exit_status::kFailure;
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
    return exit_status::kFailure;
  } catch (const vardek::TerminationRequested& request) {
    host->Shutdown();
    return exit_status::kSignalBase + request.Signal();
  } catch (const std::exception& error) {
    host->Shutdown();
    std::cerr << "vardek: errore interno: " << error.what() << '\n';
    return exit_status::kFailure;
  }
}

// --help and --version: the text on stdout, which must get there whole.
int PrintAndExit(const std::string& text) {
  int error = vardek::WriteAndFlush(stdout, text);
  if (const int closing = vardek::CloseStream(stdout); error == 0) error = closing;
  if (error == 0) return exit_status::kSuccess;
  std::cerr << "vardek: " << vardek::OutputErrorMessage(error) << '\n';
  return exit_status::kFailure;
}

int UsageError(std::optional<vardek::CliCommand> command, const std::string& message) {
  std::cerr << vardek::UsageErrorText(command, message);
  return exit_status::kUsage;
}

int RunCommandLine(const vardek::ProgramArguments& arguments) {
  const vardek::CliParse parse = vardek::ParseCliRequest(arguments);
  if (!parse.request) return UsageError(arguments.command, parse.error);
  const vardek::CliRequest& request = *parse.request;
  if (request.help) return PrintAndExit(vardek::CommandUsage(request.command));
  if (request.version) return PrintAndExit(vardek::VersionText("vardek"));
  return vardek::RunCommand(request);
}

}  // namespace

int main(int argc, char** argv) {
  vardek::GuardStandardDescriptors();
  // In both modes a save past the file-size limit then fails with EFBIG and is reported
  // (on screen, or on standard error), instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // argv[0] is the program's name; a program started with an empty argv has none.
  const std::vector<std::string_view> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
  const vardek::ProgramArguments parsed = vardek::ParseProgramArguments(arguments);
  // A command as the first operand selects the command-line mode, which never starts
  // curses.
  if (parsed.command) return RunCommandLine(parsed);
  const vardek::CommandLine command_line = vardek::ParseCommandLine(parsed);
  switch (command_line.action) {
    case vardek::CommandLine::Action::kHelp:
      return PrintAndExit(vardek::UsageText() + vardek::CommandsOverview());
    case vardek::CommandLine::Action::kVersion:
      return PrintAndExit(vardek::VersionText("vardek"));
    case vardek::CommandLine::Action::kUsageError:
      return UsageError(std::nullopt, command_line.error);
    case vardek::CommandLine::Action::kRun:
      break;
  }
  return Run(
      vardek::ResolvePortPaths(command_line, [](const char* name) { return std::getenv(name); }));
}
