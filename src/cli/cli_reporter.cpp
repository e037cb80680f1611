#include "cli/cli_reporter.hpp"

#include <utility>

#include "host/pause.hpp"

namespace vardek {

CliReporter::CliReporter(Host& host, Progress& progress, const ProgramState& state,
                         std::function<std::string(int)> port_label,
                         std::function<bool()> pending_signal)
    : host_(host),
      progress_(progress),
      state_(state),
      port_label_(std::move(port_label)),
      pending_signal_(std::move(pending_signal)) {}

// The same bound as the interactive program's pause, but over once the answer is in.
void CliReporter::AwaitAnswer(int seconds, const std::function<bool()>& complete) {
  host_.WaitUntil(host_.Now() + kTick * PauseTicks(seconds), complete);
}

void CliReporter::ProbeBegins(int port) {
  progress_.Step("Ricerca VARDEK su " + port_label_(port));
  probe_outcomes_.push_back(port_label_(port) + ": nessuna risposta");
}

void CliReporter::PortUnavailable(int port, const std::string& cause) {
  std::string outcome = port_label_(port);
  outcome += ": periferica non disponibile";
  if (!cause.empty()) {
    outcome += " (";
    outcome += cause;
    outcome += ')';
  }
  probe_outcomes_.back() = outcome;
}

void CliReporter::DeviceFound(int port) {
  progress_.Step("VARDEK trovato su " + port_label_(port));
  probe_outcomes_.back() = port_label_(port) + ": VARDEK trovato";
}

std::string CliReporter::SearchSummary() const {
  std::string summary;
  for (const std::string& outcome : probe_outcomes_) {
    if (!summary.empty()) summary += "; ";
    summary += outcome;
  }
  return summary;
}

void CliReporter::ReadoutRequested() {
  progress_.Step("Richiesta dati Eeprom, tentativo " + std::to_string(state_.FailedTries + 1));
}

void CliReporter::ReadoutChecked(bool checksum_ok) {
  progress_.Step(checksum_ok ? "Checksum dati corretta" : "Checksum dati errata");
}

namespace {

std::string ByteText(int index, std::int16_t value) {
  std::string text = "Aggiorna ind. ";
  text += std::to_string(index);
  text += " dato ";
  text += std::to_string(value);
  return text;
}

}  // namespace

void CliReporter::ByteSending(int index, std::int16_t value) {
  progress_.Step(ByteText(index, value));
}

void CliReporter::ByteDone(int index, std::int16_t value, bool confirmed) {
  const ByteResult result{index, state_.DeviceImage[static_cast<std::size_t>(index)], value,
                          confirmed};
  bytes_.push_back(result);
  if (on_byte) on_byte(result);
  std::string text = ByteText(index, value);
  text += confirmed ? ": scrittura confermata" : ": mancata conferma";
  progress_.Step(text);
}

bool CliReporter::UpdateGoesOn() {
  return !stopped_ && !pending_signal_() && host_.Serial().IsOpen();
}

}  // namespace vardek
