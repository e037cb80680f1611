#include "cli/cli_reporter.hpp"

#include <algorithm>
#include <utility>

#include "host/pause.hpp"
#include "link/discovery.hpp"
#include "link/serial_port.hpp"

namespace vardek {
namespace {

// The progress line of a try, and the same as a cause in the final message.
struct ResultTexts {
  const char* step;
  const char* cause;
};

ResultTexts TextsOf(ReadoutResult result) {
  switch (result) {
    case ReadoutResult::kChecksumRight:
      return {"Checksum dati corretta", ""};
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    case ReadoutResult::kChecksumWrong:
      break;
    case ReadoutResult::kNothingReceived:
      return {"Nessun dato ricevuto", "nessun dato ricevuto"};
    case ReadoutResult::kLineWithoutNumber:
      return {"Dati non validi: una riga senza numero", "una riga senza numero"};
  }
  return {"Checksum dati errata", "checksum errata"};
}

std::string ByteText(int index, std::int16_t value) {
  std::string text = "Aggiorna ind. ";
  text += std::to_string(index);
  text += " dato ";
  text += std::to_string(value);
  return text;
}

}  // namespace

CliReporter::CliReporter(Host& host, Progress& progress, ProgramState& state,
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
  // A provisional outcome: PortUnavailable and DeviceFound overwrite this last entry, so they may
  // only be called after ProbeBegins. If neither comes, "nessuna risposta" stands.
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
  requested_at_ = host_.Now();
  if (state_.FailedTries == 0) tries_.clear();
  progress_.Step("Richiesta dati Eeprom, tentativo " + std::to_string(state_.FailedTries + 1));
}

// The bytes of a try were counted from the port's opening, just after the request was
// asked for: on a line of 2400 baud they cannot all have come sooner than their line
// time (a late wake only makes them look later). The acknowledgements' line time is
// then no bound (AckLedger).
void CliReporter::ReadoutChecked(ReadoutResult result) {
  const std::uint64_t arrived = host_.Serial().Received().ArrivedCount();
  if (host_.Now() - requested_at_ < kLineByteTime * static_cast<Instant::rep>(arrived)) {
    faster_line_ = true;
  }
  tries_.push_back(result);
  progress_.Step(TextsOf(result).step);
}

std::string CliReporter::ReadoutFailure() const {
  std::vector<std::string> causes;
  for (const ReadoutResult result : tries_) {
    const std::string cause = TextsOf(result).cause;
    // Each cause is kept once, in order of first appearance: wrong, nothing, wrong gives "checksum
    // errata, nessun dato ricevuto". A right checksum has an empty cause and is skipped.
    if (!cause.empty() && std::find(causes.begin(), causes.end(), cause) == causes.end()) {
      causes.push_back(cause);
    }
  }
  std::string text;
  for (const std::string& cause : causes) {
    if (!text.empty()) text += ", ";
    text += cause;
  }
  return text;
}

void CliReporter::ByteSending(int index, std::int16_t value) {
  sends_ = 0;
  in_hand_ = index;
  twice_in_hand_ = false;
  progress_.Step(ByteText(index, value));
}

void CliReporter::AckAwaited() {
  // The first wait for a byte is silent; a second one means its command went out again.
  if (++sends_ > 1) progress_.Step("Nessuna conferma: nuovo invio");
}

void CliReporter::ByteDone(int index, std::int16_t value, bool confirmed) {
  const ByteResult result{index,      state_.DeviceImage[static_cast<std::size_t>(index)],
                          value,      confirmed,
                          sends_ > 1, twice_in_hand_};
  in_hand_.reset();
  bytes_.push_back(result);
  if (on_byte) on_byte(result);
  if (result.twice && on_twice) on_twice(index);
  std::string text = ByteText(index, value);
  if (!confirmed) {
    text += ": mancata conferma";
  } else {
    text += result.resent ? ": scrittura confermata al secondo invio" : ": scrittura confermata";
  }
  progress_.Step(text);
  unconfirmed_in_row_ = confirmed ? 0 : unconfirmed_in_row_ + 1;
  // A device that has stopped answering would cost every byte left two
  // acknowledgement waits: the probe tells, once, with its start-up bound.
  if (confirmed || stopped_ || pending_signal_() || !host_.Serial().IsOpen()) return;
  const int port = host_.Serial().PortNumber();
  device_silent_ = !SearchPort(state_, host_, port, *this);
  // One that still answers but has confirmed no write twice in a row (write-protected,
  // another firmware) would cost as much.
  writes_unconfirmed_ = !device_silent_ && unconfirmed_in_row_ >= 2;
  // The update goes on on the port open as before; one that no longer opens ends it.
  if (!device_silent_) OpenPort(host_, port);
}

void CliReporter::AcknowledgedTwice(int index) {
  if (index == in_hand_) {
    twice_in_hand_ = true;
    return;
  }
  const auto byte = std::find_if(bytes_.rbegin(), bytes_.rend(),
                                 [index](const ByteResult& done) { return done.index == index; });
  if (byte == bytes_.rend() || byte->twice) return;
  byte->twice = true;
  if (on_twice) on_twice(index);
}

bool CliReporter::UpdateGoesOn() {
  return !stopped_ && !pending_signal_() && !device_silent_ && !writes_unconfirmed_ &&
         host_.Serial().IsOpen();
}

}  // namespace vardek
