// The shared link driven by the command line's reporter, in virtual time: the same
// protocol as the interactive program, without its pauses, with one resend.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>

#include "case_name.hpp"
#include "cli/cli_reporter.hpp"
#include "host/sim/sim_host.hpp"
#include "link/ack_ledger.hpp"
#include "link/discovery.hpp"
#include "link/readout.hpp"
#include "link/serial_port.hpp"
#include "link/update.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr Instant kPause = kTick * 36;
constexpr Instant kByte = SimDevice::kByteTime;
// A write command and its acknowledgement on the line.
constexpr Instant kExchange = 8 * kByte;
constexpr Instant kAckWait = seconds(5) + milliseconds(1);

// A far end that acknowledges a write command only on every second arrival.
class SecondTryPeer : public SimPeer {
 public:
  void Received(Instant now, std::span<const std::uint8_t> bytes) override {
    for (const std::uint8_t byte : bytes) {
      if (byte == '\r' && ++commands_ % 2 == 0) reply_at_ = now + milliseconds(10);
    }
  }
  std::optional<Instant> NextEventTime() const override { return reply_at_; }
  void Deliver(Instant now, ReceiveBuffer& line) override {
    if (reply_at_ && *reply_at_ <= now) {
      line.Push(6);
      reply_at_.reset();
    }
  }

 private:
  int commands_ = 0;
  std::optional<Instant> reply_at_;
};

class CliLinkTest : public ::testing::Test {
 protected:
  void Attach(int port, SimDeviceOptions options = {}) {
    SimDevice::Eeprom eeprom{};
    for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i * 7);
    device.emplace(std::move(options), eeprom);
    host.SimSerial().Attach(port, &*device);
  }

  // The update of indices 3 and 9 to new values.
  void PlanTwoBytes() {
    state.DevicePort = 1;
    for (std::size_t i = 0; i < 64; ++i) {
      state.DeviceImage[i] = static_cast<std::int16_t>(i * 7);
      state.WorkingImage[i] = state.DeviceImage[i];
    }
    state.WorkingImage[3] = 1;
    state.WorkingImage[9] = 2;
  }

  SimHost host;
  ProgramState state;
  std::optional<SimDevice> device;
  Progress progress{ProgressMode::kMessagesOnly};
  bool signalled = false;
  CliReporter reporter{host, progress, state, [](int port) { return PortName(port); },
                       [this] { return signalled; }};
};

TEST_F(CliLinkTest, TheProbeEndsAsSoonAsTheAnswerIsIn) {
  Attach(1);
  ASSERT_TRUE(ProbePort(state, host, 1, reporter));
  // The device's 5 ms and the line time of "X" and "Err." (the rest of its answer is
  // not waited for), far from the interactive program's 2-second pause.
  EXPECT_LT(host.Now(), milliseconds(40));
  EXPECT_EQ(state.ReplyText.substr(0, 4), "Err.");
}

TEST_F(CliLinkTest, ASilentPortIsGivenTheInteractiveProgramsBound) {
  Attach(2);
  FindDevice(state, host, reporter);
  EXPECT_EQ(state.DevicePort, 2);
  // COM1 stays silent for the whole bound; COM2 answers at once; no pause after.
  EXPECT_GE(host.Now(), kPause);
  EXPECT_LT(host.Now(), kPause + milliseconds(40));
  EXPECT_EQ(reporter.SearchSummary(), "COM1: nessuna risposta; COM2: VARDEK trovato");
}

TEST_F(CliLinkTest, TheReadOutTakesItsLineTimeOnly) {
  Attach(1);
  state.DevicePort = 1;
  ReadDeviceImage(state, host, reporter);
  EXPECT_EQ(state.ChecksumOk, -1);
  EXPECT_EQ(state.DeviceImage[9], 63);
  // About 300 bytes at 2400 baud, no pause before or after.
  EXPECT_LT(host.Now(), milliseconds(1500));
}

TEST_F(CliLinkTest, AnUnacknowledgedByteIsSentOnceMoreAtOnce) {
  SimDeviceOptions silent_writes;
  silent_writes.reply_byte = -1;
  Attach(1, silent_writes);
  PlanTwoBytes();
  UpdateDevice(state, host, reporter);
  // After each byte left unconfirmed, the probe finds the device still there.
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z03 01\rZ03 01\rXZ09 02\rZ09 02\rX");
  ASSERT_EQ(reporter.Bytes().size(), 2U);
  EXPECT_FALSE(reporter.Bytes()[0].confirmed);
  EXPECT_EQ(reporter.Bytes()[0].old_value, 21);
  EXPECT_EQ(reporter.Bytes()[0].new_value, 1);
  // Four acknowledgement waits of 5 s, and none of the form's pauses between them.
  EXPECT_LT(host.Now(), seconds(21));
}

TEST_F(CliLinkTest, TheResendCountsWhenItIsAcknowledged) {
  SecondTryPeer peer;
  host.SimSerial().Attach(1, &peer);
  PlanTwoBytes();
  UpdateDevice(state, host, reporter);
  ASSERT_EQ(reporter.Bytes().size(), 2U);
  EXPECT_TRUE(reporter.Bytes()[0].confirmed);
  EXPECT_TRUE(reporter.Bytes()[1].confirmed);
  EXPECT_TRUE(reporter.Bytes()[0].resent);
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z03 01\rZ03 01\rZ09 02\rZ09 02\r");
}

TEST_F(CliLinkTest, ASignalStopsTheUpdateBeforeTheNextByte) {
  Attach(1);
  PlanTwoBytes();
  reporter.on_byte = [this](const ByteResult&) { signalled = true; };
  UpdateDevice(state, host, reporter);
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z03 01\r");
  ASSERT_EQ(reporter.Bytes().size(), 1U);
  EXPECT_TRUE(reporter.Bytes()[0].confirmed);
}

TEST_F(CliLinkTest, APortThatNoLongerOpensEndsTheUpdate) {
  Attach(1);
  PlanTwoBytes();
  reporter.on_byte = [this](const ByteResult&) {
    host.SimSerial().Received().MarkLineGone();
    host.SimSerial().SetMissing(1, "porta inesistente");
  };
  UpdateDevice(state, host, reporter);
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z03 01\r");
  EXPECT_EQ(reporter.Bytes().size(), 1U);
}

// What the acknowledgement rules cost: nothing for a device that answers at once (on a
// line of 2400 baud every byte takes its line time and no more, duplicate or not), one
// more exchange for a resend after a wrong reply, the quiet time after a lost command.
struct CostCase {
  const char* name;
  std::function<void(SimDeviceOptions&)> device;
  Instant duration;
  bool resent;  // index 3's
  bool twice;   // index 3's
};

void PrintTo(const CostCase& c, std::ostream* os) {
  *os << c.name;
}

class AcknowledgementCost : public CliLinkTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(AcknowledgementCost, OfTwoBytes) {
  SimDeviceOptions options;
  options.answer_delay = Instant{0};
  GetParam().device(options);
  Attach(1, options);
  device->OnWrite([this](int, std::uint8_t) { device->Options().reply_byte = 6; });
  PlanTwoBytes();

  UpdateDevice(state, host, reporter);

  ASSERT_EQ(reporter.Bytes().size(), 2U);
  EXPECT_TRUE(reporter.Bytes()[0].confirmed);
  EXPECT_TRUE(reporter.Bytes()[1].confirmed);
  EXPECT_EQ(reporter.Bytes()[0].resent, GetParam().resent);
  EXPECT_EQ(reporter.Bytes()[0].twice, GetParam().twice);
  EXPECT_EQ(host.Now(), GetParam().duration);
  EXPECT_EQ(device->Contents()[9], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcknowledgementCost,
    ::testing::Values(
        CostCase{"AtOncePaced", [](SimDeviceOptions&) {}, 2 * kExchange, false, false},
        CostCase{"AtOnceUnpaced", [](SimDeviceOptions& o) { o.paced = false; }, Instant{0}, false,
                 false},
        CostCase{"AfterFiveMilliseconds",
                 [](SimDeviceOptions& o) { o.answer_delay = milliseconds(5); },
                 2 * (kExchange + milliseconds(5)), false, false},
        // The second 6 comes while index 9's command is still on the line.
        CostCase{"TwicePaced", [](SimDeviceOptions& o) { o.extra_after_ack = "\x06"; },
                 2 * kExchange, false, true},
        CostCase{"TwiceUnpaced",
                 [](SimDeviceOptions& o) {
                   o.extra_after_ack = "\x06";
                   o.paced = false;
                 },
                 Instant{0}, false, true},
        // Answered, so nothing is owed: the resend's cost stays one exchange.
        CostCase{"CleanResendAfterAWrongReply", [](SimDeviceOptions& o) { o.reply_byte = 0x15; },
                 3 * kExchange, true, false},
        // The lost command may still be answered: the quiet time before the next one.
        CostCase{"ResendAfterALostCommand", [](SimDeviceOptions& o) { o.lost_writes = 1; },
                 kAckWait + kExchange + AckLedger::kQuietTime + kExchange, true, false}),
    test_names::CaseName<CostCase>);

struct LineCase {
  const char* name;
  bool paced;
  Instant answer_delay;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class PromptDevice : public CliLinkTest, public ::testing::WithParamInterface<LineCase> {};

// A device that answers the moment a command has arrived, on a line that paces its bytes
// or on one that does not (a pseudo-terminal): every byte confirmed once, and on the
// paced line the update takes exactly its line time.
TEST_P(PromptDevice, HasAll64BytesConfirmedInTheirLineTime) {
  SimDeviceOptions options;
  options.paced = GetParam().paced;
  options.answer_delay = GetParam().answer_delay;
  Attach(1, options);
  state.DevicePort = 1;
  for (std::size_t i = 0; i < 64; ++i) {
    state.DeviceImage[i] = static_cast<std::int16_t>(i * 7 % 256);
    state.WorkingImage[i] = static_cast<std::int16_t>((i * 7 + 1) % 256);
  }

  UpdateDevice(state, host, reporter);

  ASSERT_EQ(reporter.Bytes().size(), 64U);
  for (const ByteResult& byte : reporter.Bytes()) {
    EXPECT_TRUE(byte.confirmed && !byte.resent && !byte.twice) << byte.index;
  }
  const Instant per_byte = (GetParam().paced ? kExchange : Instant{0}) + GetParam().answer_delay;
  EXPECT_EQ(host.Now(), 64 * per_byte);
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptDevice,
                         ::testing::Values(LineCase{"Paced", true, Instant{0}},
                                           LineCase{"PacedAfter5ms", true, milliseconds(5)},
                                           LineCase{"Unpaced", false, Instant{0}},
                                           LineCase{"UnpacedAfter5ms", false, milliseconds(5)}),
                         test_names::CaseName<LineCase>);

}  // namespace
}  // namespace vardek
