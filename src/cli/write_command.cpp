// write: plan from a fresh read-out, send each differing byte, verify on a fresh port.

#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "cli/write_log.hpp"
#include "host/fatal_error.hpp"
#include "link/update.hpp"

namespace vardek {
namespace {

// What the run came to, for the text on stderr, the JSON and the exit status.
struct WriteOutcome {
  std::vector<Difference> plan;
  std::vector<ByteResult> bytes;
  std::vector<int> unconfirmed;       // sent but never acknowledged
  std::vector<int> unsent;            // planned but not sent (a signal, a port gone)
  std::optional<std::string> verify;  // "match", "mismatch", "skipped"; none for --dry-run
  std::vector<Difference> verify_differences;
  std::optional<int> signal;
  bool device_silent = false;  // no answer to the probe after an unacknowledged byte
  int status = cli_status::kSuccess;
};

std::vector<int> Indices(const std::vector<ByteResult>& bytes, bool confirmed) {
  std::vector<int> indices;
  for (const ByteResult& byte : bytes) {
    if (byte.confirmed == confirmed) indices.push_back(byte.index);
  }
  return indices;
}

void PrintJson(std::FILE* out, const CliRequest& request, const std::string& port,
               const WriteOutcome& outcome) {
  JsonWriter json;
  json.BeginObject();
  json.Key("file").String(request.file);
  json.Key("port").String(port);
  json.Key("dry_run").Bool(request.dry_run);
  json.Key("plan");
  WriteDifferences(json, outcome.plan);
  json.Key("written").BeginArray();
  for (const ByteResult& byte : outcome.bytes) {
    json.BeginObject();
    json.Key("index").Number(byte.index);
    json.Key("old").Number(byte.old_value);
    json.Key("new").Number(byte.new_value);
    json.Key("acknowledged").Bool(byte.confirmed);
    json.Key("resent").Bool(byte.resent);
    json.EndObject();
  }
  json.EndArray();
  const auto index_array = [&json](const std::vector<int>& indices) {
    json.BeginArray();
    for (const int index : indices) json.Number(index);
    json.EndArray();
  };
  json.Key("unconfirmed");
  index_array(outcome.unconfirmed);
  json.Key("unsent");
  index_array(outcome.unsent);
  json.Key("verify");
  outcome.verify ? json.String(*outcome.verify) : json.Null();
  json.Key("verify_differences");
  WriteDifferences(json, outcome.verify_differences);
  json.Key("signal");
  outcome.signal ? json.Number(*outcome.signal) : json.Null();
  json.Key("status").Number(outcome.status);
  json.EndObject();
  std::fputs(json.Text().c_str(), out);
}

// Reads the device again on a freshly opened port and compares it with FILE.
void Verify(DeviceSession& session, Progress& progress, WriteOutcome& outcome) {
  try {
    session.ReadOut();
    outcome.verify_differences =
        Differences(session.State().WorkingImage, session.State().DeviceImage);
    outcome.verify = outcome.verify_differences.empty() ? "match" : "mismatch";
  } catch (const CliFailure& failure) {
    progress.Message(std::string("verifica: ") + failure.what());
    outcome.verify = "mismatch";
  }
}

// Sends the plan and verifies it, filling `outcome` and the log.
void Update(const CliRequest& request, DeviceSession& session, Progress& progress, WriteLog& log,
            WriteOutcome& outcome) {
  SignalDeferral& signals = session.Environment().signals;
  session.Reporter().on_byte = [&log](const ByteResult& byte) {
    log.Byte(byte.index, byte.old_value, byte.new_value, byte.confirmed, byte.resent);
  };
  // A signal now lets the byte in flight finish; the update stops before the next one.
  signals.DeferSignals(true);
  Host& host = session.Environment().host;
  UpdateDevice(session.State(), host, session.Reporter());
  host.Serial().Close();
  signals.DeferSignals(false);
  outcome.bytes = session.Reporter().Bytes();
  outcome.unconfirmed = Indices(outcome.bytes, false);
  for (std::size_t i = outcome.bytes.size(); i < outcome.plan.size(); ++i) {
    outcome.unsent.push_back(static_cast<int>(outcome.plan[i].index));
  }
  outcome.signal = signals.PendingSignal();
  outcome.device_silent = session.Reporter().DeviceSilent();
  // A device that no longer answers would only cost the verify its three tries.
  if (outcome.signal || outcome.device_silent || request.no_verify) {
    outcome.verify = "skipped";
  } else {
    try {
      Verify(session, progress, outcome);
    } catch (const TerminationRequested& request_to_end) {
      // The bytes are written; the record says the verify did not finish.
      outcome.signal = request_to_end.Signal();
      outcome.verify = "skipped";
      outcome.verify_differences.clear();
    }
  }
  log.Verify(*outcome.verify);
}

void ReportOnStderr(Progress& progress, const WriteOutcome& outcome) {
  if (outcome.signal) {
    std::string text = "interrotto dal segnale ";
    text += std::to_string(*outcome.signal);
    text += "; indici confermati: ";
    const std::string confirmed = IndexList(Indices(outcome.bytes, true));
    text += confirmed.empty() ? "nessuno" : confirmed;
    progress.Message(text);
  }
  if (outcome.device_silent) {
    progress.Message("VARDEK non risponde piu' alla prova: aggiornamento interrotto");
  }
  if (!outcome.unconfirmed.empty()) {
    progress.Message("scrittura non confermata agli indici: " + IndexList(outcome.unconfirmed));
  }
  if (!outcome.unsent.empty()) {
    progress.Message("non inviati gli indici: " + IndexList(outcome.unsent));
  }
  if (outcome.verify == "mismatch") {
    std::vector<int> indices;
    for (const Difference& difference : outcome.verify_differences) {
      indices.push_back(static_cast<int>(difference.index));
    }
    progress.Message(indices.empty()
                         ? "verifica non riuscita"
                         : "verifica: Eeprom diversa dal file agli indici: " + IndexList(indices));
  }
}

int StatusOf(const WriteOutcome& outcome) {
  if (outcome.signal) return cli_status::kSignalBase + *outcome.signal;
  if (!outcome.unconfirmed.empty() || !outcome.unsent.empty() || outcome.verify == "mismatch") {
    return cli_status::kIncomplete;
  }
  return cli_status::kSuccess;
}

}  // namespace

int RunWrite(const CliRequest& request, DeviceEnvironment& environment) {
  const ParameterImage file = LoadImageFile(request.file);
  // The log is opened before anything is sent, so a log that cannot be kept stops the run.
  WriteLog log(request.log);
  log.SetClock(environment.wall_clock);

  Progress progress(environment.err, !request.quiet, environment.err_is_terminal);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  log.SetPort(session.PortPath());
  session.State().WorkingImage = file;

  WriteOutcome outcome;
  outcome.plan = Differences(file, session.State().DeviceImage);
  if (!request.json) std::fputs(DifferenceLines(outcome.plan).c_str(), environment.out);
  std::fflush(environment.out);
  if (request.dry_run) {
    progress.Finish();
    outcome.status = outcome.plan.empty() ? cli_status::kSuccess : cli_status::kDifferent;
  } else if (outcome.plan.empty()) {
    // The fresh read-out has just shown that the device holds FILE.
    progress.Finish();
    outcome.verify = "match";
    log.Verify(*outcome.verify);
  } else {
    Update(request, session, progress, log, outcome);
    progress.Finish();
    ReportOnStderr(progress, outcome);
    outcome.status = StatusOf(outcome);
  }
  if (request.json) PrintJson(environment.out, request, session.PortPath(), outcome);
  return outcome.status;
}

}  // namespace vardek
