#include "cli/cli_main.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/commands.hpp"
#include "cli/progress.hpp"
#include "host/posix/line_host.hpp"
#include "host/posix/standard_output.hpp"

namespace vardek {
namespace {

// Runs `command`; a failure that ends it becomes its message on `err` and its status.
int Reported(const ProgressSink& err, const std::function<int()>& command) {
  const auto message = [&err](const std::string& text) {
    Progress(false, false, err).Message(text);
  };
  try {
    return command();
  } catch (const CliFailure& failure) {
    message(failure.what());
    return failure.Status();
  } catch (const FatalError& error) {
    message(FatalText(error));
    return exit_status::kFailure;
  } catch (const TerminationRequested& request_to_end) {
    message("interrotto dal segnale " + std::to_string(request_to_end.Signal()));
    return exit_status::kSignalBase + request_to_end.Signal();
  } catch (const std::exception& error) {
    message(std::string("errore interno: ") + error.what());
    return exit_status::kFailure;
  }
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
      StderrSink(),
  };
  return RunDeviceCommand(request, environment);
}

int Run(const CliRequest& request) {
  return Reported(ProgressSink{}, [&request] {
    switch (request.command) {
      case CliCommand::kSet:
        return RunSet(request);
      case CliCommand::kPlans:
        return RunPlans(request);
      case CliCommand::kDiff:
        if (request.other) return RunFileDiff(request);
        break;
      // FILE, unless a port option asks for the device.
      case CliCommand::kShow:
        if (!ReadsDevice(request)) return RunShow(request);
        break;
      case CliCommand::kTones:
        if (!ReadsDevice(request)) return RunTones(request);
        break;
      case CliCommand::kCheck:
        if (!ReadsDevice(request)) return RunCheck(request);
        break;
      case CliCommand::kRead:
      case CliCommand::kWrite:
      case CliCommand::kPorts:
        break;
    }
    return RunOnLine(request);
  });
}

}  // namespace

int RunDeviceCommand(const CliRequest& request, DeviceEnvironment& environment) {
  return Reported(environment.err, [&] {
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
        return RunShow(request, environment);
      case CliCommand::kTones:
        return RunTones(request, environment);
      case CliCommand::kCheck:
        return RunCheck(request, environment);
      case CliCommand::kSet:
      case CliCommand::kPlans:
        break;
    }
    return exit_status::kUsage;
  });
}

int RunCommand(const CliRequest& request) {
  const int status = Run(request);
  // Every write was flushed and checked; what closing can still find (a file system
  // that reports at close) fails a result that claimed success or differences. A
  // failure a write met has been told already.
  const bool told = std::ferror(stdout) != 0;
  if (const int error = CloseStream(stdout); error != 0 && !told) {
    Progress(false, false).Message(OutputErrorMessage(error));
    if (status == exit_status::kSuccess || status == exit_status::kDifferent) {
      return exit_status::kFailure;
    }
  }
  return status;
}

}  // namespace vardek
