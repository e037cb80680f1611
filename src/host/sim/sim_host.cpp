#include "host/sim/sim_host.hpp"

#include <algorithm>

#include "host/fatal_error.hpp"

namespace vardek {

SimHost::SimHost() : serial_([this] { return now_; }) {}

void SimHost::WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) {
  ++waits_;
  for (;;) {
    DeliverDue();
    if (PendingSignal() && !deferred_) throw TerminationRequested(*pending_signal_);
    if (ready()) return;
    if (deadline && now_ >= *deadline) return;
    std::optional<Instant> next = NextEventTime();
    if (deadline && (!next || *deadline < *next)) next = deadline;
    if (!next) {
      if (idle_keys_.empty()) throw Stalled();
      Keys().Press(idle_keys_.front());
      idle_keys_.pop_front();
      continue;
    }
    now_ = std::max(now_, *next);
  }
}

std::optional<int> SimHost::PendingSignal() {
  while (!signals_.empty() && signals_.begin()->first <= now_) {
    if (!pending_signal_) pending_signal_ = signals_.begin()->second;
    signals_.erase(signals_.begin());
  }
  return pending_signal_;
}

void SimHost::PressAt(Instant at, KeyCode code) {
  timed_keys_.emplace(at, code);
}

void SimHost::PressWhenIdle(std::initializer_list<KeyCode> codes) {
  idle_keys_.insert(idle_keys_.end(), codes.begin(), codes.end());
}

void SimHost::TypeWhenIdle(std::string_view text) {
  for (char c : text) idle_keys_.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void SimHost::DeliverDue() {
  while (!timed_keys_.empty() && timed_keys_.begin()->first <= now_) {
    Keys().Press(timed_keys_.begin()->second);
    timed_keys_.erase(timed_keys_.begin());
  }
  serial_.Deliver(now_);
}

std::optional<Instant> SimHost::NextEventTime() const {
  std::optional<Instant> next = serial_.NextEventTime();
  const auto earlier = [&next](Instant event_time) {
    if (!next || event_time < *next) next = event_time;
  };
  if (!timed_keys_.empty()) earlier(timed_keys_.begin()->first);
  if (!signals_.empty()) earlier(signals_.begin()->first);
  if (next && *next < now_) next = now_;
  return next;
}

}  // namespace vardek
