// The shared link driven by the command line's reporter, in virtual time: the same
// protocol as the interactive program, without its pauses, with one resend.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "cli/cli_reporter.hpp"
#include "host/sim/sim_host.hpp"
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

}  // namespace
}  // namespace vardek
