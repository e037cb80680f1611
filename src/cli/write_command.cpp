// write: plan from a fresh read-out, send each differing byte, verify on a fresh port.

#include <optional>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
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
  bool device_silent = false;       // no answer to the probe after an unacknowledged byte
  bool writes_unconfirmed = false;  // it answers the probe but confirmed no write twice
  int status = exit_status::kSuccess;
};

std::vector<int> Indices(const std::vector<ByteResult>& bytes, bool confirmed) {
  std::vector<int> indices;
  for (const ByteResult& byte : bytes) {
    if (byte.confirmed == confirmed) indices.push_back(byte.index);
  }
  return indices;
}

void WriteJson(JsonWriter& json, const CliRequest& request, const std::string& port,
               const WriteOutcome& outcome) {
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
    json.Key("acknowledged_twice").Bool(byte.twice);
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
  Host& host = session.Environment().host;
  session.Reporter().on_byte = [&log, &session](const ByteResult& byte) {
    log.Byte(byte.index, byte.old_value, byte.new_value, byte.confirmed, byte.resent);
    // A byte that cannot be recorded is the last one sent.
    if (log.Failure()) session.Reporter().StopUpdate();
  };
  session.Reporter().on_twice = [&log](int index) { log.Twice(index); };
  // A signal now lets the byte in flight finish; the update stops before the next one.
  signals.DeferSignals(true);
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
  outcome.writes_unconfirmed = session.Reporter().WritesUnconfirmed();
  // A device that no longer answers would only cost the verify its three tries.
  if (outcome.signal || outcome.device_silent || outcome.writes_unconfirmed || request.no_verify ||
      log.Failure()) {
    outcome.verify = "skipped";
  } else {
    try {
      Verify(session, progress, outcome);
    } catch (const TerminationRequested& request_to_end) {
      // The bytes are written; the record says the verify did not finish.
      outcome.signal = request_to_end.Signal();
      outcome.verify = "skipped";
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
  if (outcome.writes_unconfirmed) {
    progress.Message(
        "VARDEK risponde alla prova ma non conferma le scritture: aggiornamento interrotto");
  }
  std::vector<int> twice;
  for (const ByteResult& byte : outcome.bytes) {
    if (byte.twice) twice.push_back(byte.index);
  }
  if (!twice.empty()) progress.Message("conferma ripetuta agli indici: " + IndexList(twice));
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
  if (outcome.signal) return exit_status::kSignalBase + *outcome.signal;
  if (!outcome.unconfirmed.empty() || !outcome.unsent.empty() || outcome.verify == "mismatch") {
    return exit_status::kIncomplete;
  }
  return exit_status::kSuccess;
}

// A run whose record was lost must not look complete: reported once, and never status 0
// (1 when nothing had been sent yet).
void ReportLogFailure(const WriteLog& log, Progress& progress, WriteOutcome& outcome) {
  if (!log.Failure()) return;
  progress.Message(*log.Failure());
  if (outcome.status == exit_status::kSuccess) {
    outcome.status = outcome.bytes.empty() ? exit_status::kFailure : exit_status::kIncomplete;
  }
}

}  // namespace

int RunWrite(const CliRequest& request, DeviceEnvironment& environment) {
  Progress progress = Progress::For(environment.err, request.quiet);
  const ParameterImage file = LoadExactImageFile(request.file, request.force, "inviarlo", progress);
  // The log is opened before anything is sent, so a log that cannot be kept stops the run.
  WriteLog log(request.log, environment.open_record);
  log.SetClock(environment.wall_clock);

  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  log.SetPort(session.PortPath());
  session.State().WorkingImage = file;

  WriteOutcome outcome;
  outcome.plan = Differences(file, session.State().DeviceImage);
  // The plan goes out before anything is sent: a plan that cannot be written stops the run.
  if (!request.json) PrintOut(environment.out, DifferenceLines(outcome.plan), &progress);
  if (request.dry_run) {
    progress.Finish();
    outcome.status = outcome.plan.empty() ? exit_status::kSuccess : exit_status::kDifferent;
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
  ReportLogFailure(log, progress, outcome);
  if (!request.json) return outcome.status;
  JsonWriter json;
  WriteJson(json, request, session.PortPath(), outcome);
  if (outcome.bytes.empty()) {
    PrintOut(environment.out, json.Text(), &progress);
    return outcome.status;
  }
  // Once bytes are sent, the status tells what the device holds; a report that cannot be
  // written is told on stderr and does not hide it.
  try {
    PrintOut(environment.out, json.Text(), &progress);
  } catch (const CliFailure& failure) {
    progress.Message(failure.what());
  }
  return outcome.status;
}

}  // namespace vardek
