// A whole session on the simulated host: a device of fuzzed faults and timing on a
// fuzzed port, which may stop taking bytes at a fuzzed instant, and fuzzed keys, some
// typed when the program waits for the user and some at fuzzed instants. The run ends in
// bounded virtual time and waits; no fatal error comes after the form; only whole
// commands go out on the line; a saved DEK.VAR reloads to the working image.

#include <fstream>
#include <memory>

#include "app/driver.hpp"
#include "fuzz_support.hpp"
#include "host/fatal_error.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/sim/sim_host.hpp"
#include "model/param_file.hpp"
#include "scratch_folder.hpp"
#include "session_wiring.hpp"

namespace vardek::fuzz {
namespace {

constexpr std::size_t kMostKeys = 120;
// The start-up takes well under the allowance; the longest a key can cost is an F2 whose
// 64 writes each wait out the acknowledgement (5 s) and the pause after it (2 s).
constexpr Instant kTimeAllowed = std::chrono::minutes(10);
constexpr Instant kTimePerKey = std::chrono::minutes(10);
constexpr std::size_t kWaitsAllowed = 20'000;
constexpr std::size_t kWaitsPerKey = 2'000;

// Counts the waits and the saves (each waits once in its pause with its message on row
// 20), notes once the closing phase has armed its keys (the form is behind), and makes
// the line fail to send from a given instant on (the device gone away).
class SessionHost : public SimHost {
 public:
  std::optional<Instant> send_fails_from;
  Instant time_limit{};
  std::size_t wait_limit = 0;
  int saves = 0;
  bool form_left = false;

  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override {
    Require(WaitCount() < wait_limit, "the session made more waits than its keys can need");
    Require(Now() < time_limit, "the session ran longer in virtual time than its keys can need");
    if (Screen().RowText(20).find("Copia parametri su file DEK.VAR") != std::string::npos) ++saves;
    form_left = form_left || Keys().IsArmed(keys::kF10);
    if (send_fails_from && Now() >= *send_fails_from) SimSerial().SetSendFails(true);
    SimHost::WaitUntil(deadline, ready);
  }
};

constexpr KeyCode kSessionKeys[] = {keys::kEsc,
                                    keys::kEnter,
                                    keys::kUp,
                                    keys::kDown,
                                    keys::kPgUp,
                                    keys::kPgDn,
                                    keys::kLeft,
                                    keys::kRight,
                                    keys::kHome,
                                    keys::kEnd,
                                    keys::kDel,
                                    keys::kBackspace,
                                    keys::kIns,
                                    keys::kF1,
                                    keys::kF2,
                                    keys::kF10,
                                    keys::kCtrlLeft,
                                    keys::kCtrlEnd,
                                    keys::kF1,
                                    keys::kF2,
                                    keys::kF10,
                                    keys::kCtrlHome,
                                    keys::kF3,
                                    keys::kTab,
                                    '0',
                                    '1',
                                    '5',
                                    '9',
                                    '*',
                                    '#',
                                    'A',
                                    'd',
                                    '-',
                                    ' ',
                                    'x'};

KeyCode AnyKey(FuzzInput& input) {
  return kSessionKeys[input.Range(0, std::size(kSessionKeys) - 1)];
}

SimDeviceOptions AnyDevice(FuzzInput& input) {
  SimDeviceOptions options;
  options.silent = input.Range(0, 7) == 0;
  switch (input.Range(0, 3)) {
    case 0:
      options.probe_reply = input.Bytes(input.Range(0, 8));
      break;
    case 1:
      options.probe_reply = "Err.\r";
      break;
    default:
      break;
  }
  options.wrong_checksum_tries = input.Range(0, 4);
  options.readout_lines = input.Range(0, 3) == 0 ? input.Range(0, 70) : 65;
  options.line_feed_after_cr = input.Range(0, 3) != 0;
  options.ack_delay = std::chrono::milliseconds(input.Range(0, 3) == 0 ? input.Range(0, 3000) : 0);
  options.reply_byte = input.Range(0, 3) == 0 ? input.Range(-1, 255) : 6;
  if (input.Range(0, 5) == 0) options.extra_after_ack = input.Bytes(input.Range(0, 4));
  if (input.Range(0, 5) == 0) options.flood_bytes = static_cast<std::size_t>(input.Range(0, 1200));
  options.line_fault = input.Range(0, 7) == 0   ? SimDeviceOptions::LineFault::kBreak
                       : input.Range(0, 7) == 0 ? SimDeviceOptions::LineFault::kFraming
                                                : SimDeviceOptions::LineFault::kNone;
  options.paced = input.Range(0, 3) != 0;
  options.answer_delay = std::chrono::milliseconds(input.Range(0, 2500));
  return options;
}

void WriteParameterFile(const SimDevice::Eeprom& values) {
  std::ofstream file(kParameterFileName, std::ios::binary | std::ios::trunc);
  for (const std::uint8_t value : values) file << int{value} << "\r\n";
  Require(file.good(), "cannot write DEK.VAR");
}

// The bytes sent are whole commands: "X", "Y", or "Z", two hex digits, a blank, two hex
// digits and a carriage return.
bool WholeCommands(std::string_view sent) {
  const auto is_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  while (!sent.empty()) {
    if (sent[0] == 'X' || sent[0] == 'Y') {
      sent.remove_prefix(1);
      continue;
    }
    if (sent.size() < 7 || sent[0] != 'Z' || !is_hex(sent[1]) || !is_hex(sent[2]) ||
        sent[3] != ' ' || !is_hex(sent[4]) || !is_hex(sent[5]) || sent[6] != '\r') {
      return false;
    }
    sent.remove_prefix(7);
  }
  return true;
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  EnterScratchFolder();
  FuzzInput input(data, size);

  SimDevice::Eeprom file_bytes{};
  for (std::uint8_t& value : file_bytes) value = input.Byte();
  WriteParameterFile(file_bytes);
  SimDevice::Eeprom eeprom = file_bytes;
  const int changes = input.Range(0, 3);
  for (int i = 0; i < changes; ++i) eeprom[input.Range(0, 63)] = input.Byte();

  SessionHost host;
  const int device_port = input.Range(0, 2);
  std::unique_ptr<SimDevice> device;
  if (device_port != 0) device = ConnectDevice(host, device_port, AnyDevice(input), eeprom);
  if (input.Range(0, 7) == 0) host.SimSerial().SetMissing(input.Range(1, 2), "assente");
  if (input.Range(0, 7) == 0) host.send_fails_from = std::chrono::seconds(input.Range(0, 120));

  std::size_t key_count = 0;
  while (!input.Empty() && key_count < kMostKeys) {
    const KeyCode key = AnyKey(input);
    if (input.Range(0, 5) == 0) {
      host.PressAt(std::chrono::milliseconds(input.Range(0, 60'000)), key);
    } else {
      host.PressWhenIdle(key);
    }
    ++key_count;
  }
  host.time_limit = kTimeAllowed + kTimePerKey * static_cast<int>(key_count);
  host.wait_limit = kWaitsAllowed + kWaitsPerKey * key_count;

  ProgramState state;
  try {
    Require(RunProgram(state, host) == 0, "the program ended with a status other than 0");
  } catch (const SimHost::Stalled&) {
    // Every key taken; the program waits for the user.
  } catch (const FatalError&) {
    Require(!host.form_left && !host.Keys().IsArmed(keys::kF10), "a fatal error after the form");
  }
  for (int port = 1; port <= 2; ++port) {
    Require(WholeCommands(host.SimSerial().SentTo(port)), "a malformed command on the line");
  }
  if (host.saves > 0) {
    ProgramState reloaded;
    PosixFileSystem files;
    LoadParameterFile(reloaded, files);
    for (std::size_t i = 0; i < 64; ++i) {
      Require(((reloaded.WorkingImage[i] - state.WorkingImage[i]) & 0xFF) == 0,
              "the saved DEK.VAR does not reload to the working image");
    }
  }
  return 0;
}
