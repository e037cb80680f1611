#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "device_eeprom.hpp"
#include "host/sim/sim_host.hpp"
#include "host/sim/sim_peer.hpp"
#include "host/text_screen.hpp"
#include "model/program_state.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek::testing {

// A screen row as the program leaves it: the text and blanks up to column 80.
inline std::string Padded(std::string_view text) {
  std::string row(text);
  row.resize(TextScreen::kColumns, ' ');
  return row;
}

inline double Seconds(Instant instant) {
  return std::chrono::duration<double>(instant).count();
}

// A far end that does what the test scripts, at the instants it names: bytes to push,
// faults to mark. `on_received` sees every byte the program sends.
class ScriptedPeer : public SimPeer {
 public:
  using Action = std::function<void(ReceiveBuffer&)>;

  void At(Instant at, std::string bytes) {
    Do(at, [bytes](ReceiveBuffer& line) {
      for (const char c : bytes) line.Push(static_cast<std::uint8_t>(c));
    });
  }
  void Do(Instant at, Action action) { actions_.emplace(at, std::move(action)); }

  std::function<void(Instant)> on_received;

  void Received(Instant now, std::span<const std::uint8_t> /*bytes*/) override {
    if (on_received) on_received(now);
  }
  std::optional<Instant> NextEventTime() const override {
    if (actions_.empty()) return std::nullopt;
    return actions_.begin()->first;
  }
  void Deliver(Instant now, ReceiveBuffer& line) override {
    while (!actions_.empty() && actions_.begin()->first <= now) {
      const Action action = actions_.begin()->second;
      actions_.erase(actions_.begin());
      action(line);
    }
  }

 private:
  std::multimap<Instant, Action> actions_;
};

}  // namespace vardek::testing
