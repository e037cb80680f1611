#include "cli/cli_main.hpp"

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
#include "host/posix/posix_file_system.hpp"
#include "host/posix/standard_output.hpp"

namespace vardek {
namespace {

// Runs `command`; a failure that ends it becomes its message on `err` and its status.
int Reported(const ProgressSink& err, const std::function<int()>& command) {
  const auto message = [&err](const std::string& text) {
    Progress(ProgressMode::kMessagesOnly, err).Message(text);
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
      [&host](const std::string& path) { return host.Files().Exists(path); },
      [](const char* name) -> const char* { return std::getenv(name); },
      [] { return std::chrono::system_clock::now(); },
      PortRoots{},
      stdout,
      StderrSink(),
  };
  return RunDeviceCommand(request, environment);
}

// show, tones and check read FILE unless a port option asks for the device.
bool OnFilesAlone(const CliRequest& request) {
  switch (request.command) {
    case CliCommand::kSet:
    case CliCommand::kPlans:
      return true;
    case CliCommand::kShow:
    case CliCommand::kTones:
    case CliCommand::kCheck:
    case CliCommand::kPreview:
      return !ReadsDevice(request);
    case CliCommand::kDiff:
      return request.other.has_value();
    case CliCommand::kRead:
    case CliCommand::kWrite:
    case CliCommand::kPorts:
      break;
  }
  return false;
}

int Run(const CliRequest& request) {
  if (OnFilesAlone(request)) {
    PosixFileSystem files;
    return RunFileCommand(request, files);
  }
  return Reported(ProgressSink{}, [&request] { return RunOnLine(request); });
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
      case CliCommand::kPreview:
        return RunDevicePreview(request, environment);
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

int RunFileCommand(const CliRequest& request, FileSystem& files) {
  return Reported(ProgressSink{}, [&] {
    switch (request.command) {
      case CliCommand::kShow:
        return RunShow(request);
      case CliCommand::kSet:
        return RunSet(request, files);
      case CliCommand::kDiff:
        return RunFileDiff(request);
      case CliCommand::kTones:
        return RunTones(request, files);
      case CliCommand::kPlans:
        return RunPlans(request);
      case CliCommand::kCheck:
        return RunCheck(request);
      case CliCommand::kPreview:
        return RunFilePreview(request, files);
      case CliCommand::kRead:
      case CliCommand::kWrite:
      case CliCommand::kPorts:
        break;
    }
    return exit_status::kUsage;
  });
}

int CloseOutput(int status, std::FILE* out, const ProgressSink& err) {
  const bool told = std::ferror(out) != 0;
  if (const int error = CloseStream(out); error != 0 && !told) {
    Progress(ProgressMode::kMessagesOnly, err).Message(OutputErrorMessage(error));
    if (status == exit_status::kSuccess || status == exit_status::kDifferent) {
      return exit_status::kFailure;
    }
  }
  return status;
}

int RunCommand(const CliRequest& request) {
  return CloseOutput(Run(request), stdout, ProgressSink{});
}

}  // namespace vardek
