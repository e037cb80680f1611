#include "cli/cli_main.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/commands.hpp"
#include "cli/progress.hpp"
#include "host/posix/standard_output.hpp"

namespace vardek {
namespace {

void Message(const std::string& text) {
  Progress(false, false).Message(text);
}

int Dispatch(const CliRequest& request) {
  switch (request.command) {
    case CliCommand::kRead:
      return RunRead(request);
    case CliCommand::kDiff:
      return RunDiff(request);
    case CliCommand::kWrite:
      return RunWrite(request);
    case CliCommand::kShow:
      return RunShow(request);
    case CliCommand::kSet:
      return RunSet(request);
    case CliCommand::kPorts:
      return RunPorts(request);
  }
  return exit_status::kUsage;
}

int Run(const CliRequest& request) {
  // A save past the file-size limit fails with EFBIG and is reported, as in the form.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Dispatch(request);
  } catch (const CliFailure& failure) {
    Message(failure.what());
    return failure.Status();
  } catch (const FatalError& error) {
    Message(FatalText(error));
    return exit_status::kFailure;
  } catch (const TerminationRequested& request_to_end) {
    Message("interrotto dal segnale " + std::to_string(request_to_end.Signal()));
    return exit_status::kSignalBase + request_to_end.Signal();
  } catch (const std::exception& error) {
    Message(std::string("errore interno: ") + error.what());
    return exit_status::kFailure;
  }
}

}  // namespace

int RunCommand(const CliRequest& request) {
  const int status = Run(request);
  // Every write was flushed and checked; what closing can still find (a file system
  // that reports at close) fails a result that claimed success or differences. A
  // failure a write met has been told already.
  const bool told = std::ferror(stdout) != 0;
  if (const int error = CloseStream(stdout); error != 0 && !told) {
    Message(OutputErrorMessage(error));
    if (status == exit_status::kSuccess || status == exit_status::kDifferent) {
      return exit_status::kFailure;
    }
  }
  return status;
}

}  // namespace vardek
