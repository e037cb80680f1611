#include "cli/cli_main.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/cli_usage.hpp"
#include "cli/commands.hpp"
#include "cli/progress.hpp"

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
  return cli_status::kUsage;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments) {
  const CliParse parse = ParseCliArguments(arguments);
  if (!parse.request) {
    Message(parse.error);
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
  try {
    const int status = Dispatch(request);
    std::fflush(stdout);
    return status;
  } catch (const CliFailure& failure) {
    Message(failure.what());
    return failure.Status();
  } catch (const FatalError& error) {
    Message(FatalText(error));
    return cli_status::kFailure;
  } catch (const TerminationRequested& request_to_end) {
    Message("interrotto dal segnale " + std::to_string(request_to_end.Signal()));
    return cli_status::kSignalBase + request_to_end.Signal();
  } catch (const std::exception& error) {
    Message(std::string("errore interno: ") + error.what());
    return cli_status::kFailure;
  }
}

}  // namespace vardek
