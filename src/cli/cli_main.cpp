#include "cli/cli_main.hpp"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/cli_usage.hpp"
#include "cli/commands.hpp"
#include "cli/progress.hpp"
#include "host/terminal/line_host.hpp"

namespace vardek {
namespace {

// Runs `command`; a failure that ends it becomes its message on `err` and its status.
int Reported(std::FILE* err, const std::function<int()>& command) {
  const auto message = [err](const std::string& text) {
    Progress(err, false, false).Message(text);
  };
  try {
    return command();
  } catch (const CliFailure& failure) {
    message(failure.what());
    return failure.Status();
  } catch (const FatalError& error) {
    message(FatalText(error));
    return cli_status::kFailure;
  } catch (const TerminationRequested& request_to_end) {
    message("interrotto dal segnale " + std::to_string(request_to_end.Signal()));
    return cli_status::kSignalBase + request_to_end.Signal();
  } catch (const std::exception& error) {
    message(std::string("errore interno: ") + error.what());
    return cli_status::kFailure;
  }
}

bool IsDeviceCommand(CliCommand command) {
  return command == CliCommand::kRead || command == CliCommand::kDiff ||
         command == CliCommand::kWrite || command == CliCommand::kPorts;
}

// A device command on the machine's own line, clock, environment and streams.
int RunOnLine(const CliRequest& request) {
  LineHost host(PortPaths{});
  DeviceEnvironment environment{
      host,
      host,
      [&host](const PortPaths& paths) { host.UsePorts(paths); },
      [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; },
      [](const char* name) -> const char* { return std::getenv(name); },
      [] { return std::chrono::system_clock::now(); },
      PortRoots{},
      stdout,
      stderr,
      ::isatty(STDERR_FILENO) != 0,
  };
  return RunDeviceCommand(request, environment);
}

}  // namespace

int RunDeviceCommand(const CliRequest& request, DeviceEnvironment& environment) {
  const int status = Reported(environment.err, [&] {
    switch (request.command) {
      case CliCommand::kRead:
        return RunRead(request, environment);
      case CliCommand::kDiff:
        return RunDiff(request, environment);
      case CliCommand::kWrite:
        return RunWrite(request, environment);
      case CliCommand::kPorts:
        return RunPorts(request, environment);
      case CliCommand::kShow:
      case CliCommand::kSet:
        break;
    }
    return cli_status::kUsage;
  });
  std::fflush(environment.out);
  return status;
}

int RunCommandLine(std::span<const std::string_view> arguments) {
  const CliParse parse = ParseCliArguments(arguments);
  if (!parse.request) {
    Progress(stderr, false, false).Message(parse.error);
    std::fputs("Usare \"vardek COMANDO --help\" per l'uso del comando.\n", stderr);
    return cli_status::kUsage;
  }
  const CliRequest& request = *parse.request;
  if (request.help) {
    std::fputs(CommandUsage(request.command).c_str(), stdout);
    return cli_status::kSuccess;
  }
  // A save past the file-size limit fails with EFBIG and is reported, as in the form.
  std::signal(SIGXFSZ, SIG_IGN);
  const int status = Reported(stderr, [&request] {
    if (IsDeviceCommand(request.command)) return RunOnLine(request);
    return request.command == CliCommand::kShow ? RunShow(request) : RunSet(request);
  });
  std::fflush(stdout);
  return status;
}

}  // namespace vardek
