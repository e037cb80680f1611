#include "host/sim/sim_host.hpp"

#include <algorithm>

namespace vardek {

SimHost::SimHost() : serial_([this] { return now_; }) {}

void SimHost::WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) {
  ++waits_;
  for (;;) {
    DeliverDue();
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
  if (!timed_keys_.empty()) {
    const Instant key_time = timed_keys_.begin()->first;
    if (!next || key_time < *next) next = key_time;
  }
  if (next && *next < now_) next = now_;
  return next;
}

}  // namespace vardek
