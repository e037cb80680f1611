#include "link/update.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/screen_link.hpp"
#include "case_name.hpp"
#include "link/write_command.hpp"
#include "link_test_support.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::Padded;
using testing::ScriptedPeer;
using testing::Seconds;

constexpr Instant kPause = kTick * 36;
constexpr Instant kByte = SimDevice::kByteTime;
// A write command's seven bytes reach the device, and the one-byte reply comes back.
constexpr Instant kCommandAndAck = 8 * kByte;
// The wait after a command without a reply, and the pause after "Mancata conferma".
constexpr Instant kUnconfirmed = seconds(5) + milliseconds(1) + kPause;

const std::string kConfirmedRow = Padded("Scrittura confermata               ");
const std::string kUnconfirmedRow = Padded("Mancata conferma                    ");

struct CommandCase {
  int index;
  std::int16_t value;
  const char* bytes;
};

// "Index10ValueMinus300".
std::string SignedName(std::int16_t value) {
  return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << "index " << c.index << ", value " << c.value;
}

std::string CommandName(const ::testing::TestParamInfo<CommandCase>& tested) {
  return "Index" + std::to_string(tested.param.index) + "Value" + SignedName(tested.param.value);
}

class WriteCommandBytes : public ::testing::TestWithParam<CommandCase> {};

TEST_P(WriteCommandBytes, AreTheSevenBytesOfTheWrite) {
  EXPECT_EQ(WriteCommand(GetParam().index, GetParam().value), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteCommandBytes,
                         ::testing::Values(CommandCase{0, 0, "\x5A\x30\x30\x20\x30\x30\x0D"},
                                           CommandCase{63, 255, "\x5A\x33\x46\x20\x46\x46\x0D"},
                                           CommandCase{10, 200, "\x5A\x30\x41\x20\x43\x38\x0D"},
                                           CommandCase{1, 4, "Z01 04\r"},
                                           // Out of the byte range: its low 8 bits.
                                           CommandCase{10, -1, "Z0A FF\r"},
                                           CommandCase{10, 300, "Z0A 2C\r"},
                                           CommandCase{10, -300, "Z0A D4\r"}),
                         CommandName);

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Screen().SetScrollRegion(3, 25);
    host.Screen().Locate(20, 10);
    host.Screen().PrintLine("F1  Copia parametri attuali sul file DEK.VAR");
    host.Screen().Locate(21, 10);
    host.Screen().PrintLine("F2  Invia parametri attuali a VARDEK");
    host.Screen().Locate(22, 10);
    host.Screen().PrintLine("F10  Termina programma");
    state.DevicePort = 1;
    for (std::size_t i = 0; i < 64; ++i) {
      state.DeviceImage[i] = static_cast<std::int16_t>(i + 100);
      state.WorkingImage[i] = state.DeviceImage[i];
    }
  }

  void Attach(SimDeviceOptions options = {}) {
    device.emplace(std::move(options), testing::EepromOf(state.DeviceImage));
    host.SimSerial().Attach(1, &*device);
  }

  // Runs the update; no device fault may end the program.
  void Update() { ASSERT_NO_THROW(UpdateDevice(state, host)); }

  void ExpectEndRows(const std::string& row21, const std::string& row22) {
    EXPECT_EQ(host.Screen().RowText(20), Padded(""));
    EXPECT_EQ(host.Screen().RowText(21), Padded(row21));
    EXPECT_EQ(host.Screen().RowText(22), Padded(row22));
  }

  SimHost host;
  ProgramState state;
  std::optional<SimDevice> device;
};

TEST_F(UpdateTest, SendsEveryDifferingByteAndLeavesThePortOpen) {
  state.WorkingImage[0] = 0;
  state.WorkingImage[10] = 200;
  state.WorkingImage[63] = 255;
  Attach();

  Update();

  EXPECT_EQ(host.SimSerial().SentTo(1), "Z00 00\rZ0A C8\rZ3F FF\r");
  EXPECT_EQ(device->WriteCount(), 3);
  EXPECT_EQ(device->Contents(), testing::EepromOf(state.WorkingImage));
  ExpectEndRows("Aggiorna ind. 63   dato 255    ", kConfirmedRow);
  EXPECT_EQ(host.Now(), 3 * (kCommandAndAck + milliseconds(5)));
  EXPECT_TRUE(host.Serial().IsOpen());
  EXPECT_EQ(host.SimSerial().OpenCount(1), 1);
  EXPECT_EQ(host.SimSerial().CloseCount(1), 0);
}

TEST_F(UpdateTest, ShowsTheByteInHandWhileItsCommandGoesOut) {
  state.WorkingImage[5] = 200;
  ScriptedPeer peer;
  std::string row21;
  std::string row22;
  peer.on_received = [&](Instant now) {
    row21 = host.Screen().RowText(21);
    row22 = host.Screen().RowText(22);
    peer.At(now + milliseconds(10), "\x06");
  };
  host.SimSerial().Attach(1, &peer);

  Update();

  EXPECT_EQ(row21, Padded("Aggiorna ind. 5   dato 200    "));
  EXPECT_EQ(row22, Padded(""));
  ExpectEndRows("", "");
}

TEST_F(UpdateTest, AllEqualSendsNothingAndBlanksTheRows) {
  Attach();
  Update();
  EXPECT_EQ(host.SimSerial().SentTo(1), "");
  ExpectEndRows("", "");
  EXPECT_EQ(host.Now(), Instant{0});
  EXPECT_TRUE(host.Serial().IsOpen());
}

TEST_F(UpdateTest, WithoutADeviceNothingHappens) {
  state.DevicePort = 0;
  state.WorkingImage[3] = 1;
  Update();
  EXPECT_EQ(host.Screen().RowText(21), Padded("         F2  Invia parametri attuali a VARDEK"));
  EXPECT_EQ(host.SimSerial().OpenCount(1), 0);
}

TEST_F(UpdateTest, ASecondUpdateSendsTheSameCommandsAgain) {
  state.WorkingImage[7] = 1;
  Attach();
  Update();
  Update();
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z07 01\rZ07 01\r");
  EXPECT_EQ(host.SimSerial().OpenCount(1), 2);
  EXPECT_EQ(host.SimSerial().CloseCount(1), 1);
}

TEST_F(UpdateTest, DrawsInLightGreyOnBlackAndKeepsTheColoursItFound) {
  state.WorkingImage[63] = 1;
  Attach();
  host.Screen().SetColor(14, 1);
  Update();
  EXPECT_EQ(host.Screen().At(21, 1), (Cell{'A', 7, 0}));
  EXPECT_EQ(host.Screen().At(22, 1), (Cell{'S', 7, 0}));
  EXPECT_EQ(host.Screen().Foreground(), 14);
  EXPECT_EQ(host.Screen().Background(), 1);
}

struct AckCase {
  const char* name;
  Instant ack_after;  // after the command was sent
  bool confirmed;
  Instant duration;
};

void PrintTo(const AckCase& c, std::ostream* os) {
  *os << c.name;
}

class AckTiming : public UpdateTest, public ::testing::WithParamInterface<AckCase> {};

TEST_P(AckTiming, ConfirmsOnlyWithinFiveSeconds) {
  state.WorkingImage[63] = 1;
  SimDeviceOptions options;
  options.answer_delay = Instant{0};
  options.ack_delay = GetParam().ack_after - kCommandAndAck;
  Attach(options);

  Update();

  ExpectEndRows("Aggiorna ind. 63   dato 1    ",
                GetParam().confirmed ? kConfirmedRow : kUnconfirmedRow);
  EXPECT_EQ(host.Now(), GetParam().duration);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AckTiming,
    ::testing::Values(AckCase{"Prompt", milliseconds(40), true, milliseconds(40)},
                      AckCase{"At4900ms", milliseconds(4900), true, milliseconds(4900)},
                      AckCase{"At5000ms", milliseconds(5000), true, milliseconds(5000)},
                      AckCase{"At5500ms", milliseconds(5500), false, kUnconfirmed}),
    test_names::CaseName<AckCase>);

TEST_F(UpdateTest, ALateAcknowledgementIsDroppedAtTheNextIndex) {
  state.WorkingImage[5] = 1;
  state.WorkingImage[63] = 2;
  SimDeviceOptions options;
  options.ack_delay = milliseconds(5500);
  Attach(options);

  Update();

  // Had the late reply of index 5 been kept, index 63 would pass as confirmed.
  ExpectEndRows("Aggiorna ind. 63   dato 2    ", kUnconfirmedRow);
  EXPECT_EQ(host.Now(), 2 * kUnconfirmed);
  EXPECT_EQ(device->WriteCount(), 2);
}

TEST_F(UpdateTest, AWrongReplyEndsTheWaitAtOnce) {
  state.WorkingImage[63] = 1;
  SimDeviceOptions options;
  options.reply_byte = 21;
  Attach(options);

  Update();

  ExpectEndRows("Aggiorna ind. 63   dato 1    ", kUnconfirmedRow);
  EXPECT_EQ(host.Now(), kCommandAndAck + milliseconds(5) + kPause);
}

class ExtraBytes : public UpdateTest, public ::testing::WithParamInterface<bool> {};

// Arriving together, the acknowledgement and the bytes after it are one wrong reply;
// arriving one by one, the acknowledgement is read alone at the first check.
TEST_P(ExtraBytes, TheReplyIsTakenAtTheFirstCheckThatFindsBytes) {
  const bool paced = GetParam();
  state.WorkingImage[63] = 1;
  SimDeviceOptions options;
  options.extra_after_ack = "\r\n";
  options.paced = paced;
  Attach(options);
  Update();
  EXPECT_EQ(host.Screen().RowText(22), paced ? kConfirmedRow : kUnconfirmedRow);
}

INSTANTIATE_TEST_SUITE_P(TogetherAndPaced, ExtraBytes, ::testing::Bool());

struct GoneCase {
  const char* name;
  std::function<void(SimSerialLine&)> gone;
  const char* sent;
};

void PrintTo(const GoneCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceGone : public UpdateTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(DeviceGone, EveryByteWaitsAndIsUnconfirmed) {
  state.WorkingImage[1] = 1;
  state.WorkingImage[30] = 2;
  state.WorkingImage[63] = 3;
  Attach();
  GetParam().gone(host.SimSerial());

  Update();

  ExpectEndRows("Aggiorna ind. 63   dato 3    ", kUnconfirmedRow);
  EXPECT_NEAR(Seconds(host.Now()), 21.0, 0.1);
  EXPECT_EQ(host.Now(), 3 * kUnconfirmed);
  EXPECT_EQ(host.SimSerial().SentTo(1), GetParam().sent);
  EXPECT_EQ(device->WriteCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGone,
    ::testing::Values(
        GoneCase{"SendFails", [](SimSerialLine& line) { line.SetSendFails(true); }, ""},
        GoneCase{"Detached", [](SimSerialLine& line) { line.Attach(1, nullptr); },
                 "Z01 01\rZ1E 02\rZ3F 03\r"},
        GoneCase{"PortMissing",
                 [](SimSerialLine& line) { line.SetMissing(1, "porta inesistente"); }, ""}),
    test_names::CaseName<GoneCase>);

struct FaultCase {
  const char* name;
  std::function<void(SimDeviceOptions&)> fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class PortFaults : public UpdateTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PortFaults, CostOnlyTheByteInHand) {
  state.WorkingImage[2] = 1;
  state.WorkingImage[63] = 2;
  SimDeviceOptions options;
  GetParam().fault(options);
  Attach(options);
  // The fault hits the first write only.
  device->OnWrite([&](int, std::uint8_t) { device->Options() = SimDeviceOptions{}; });

  Update();

  ExpectEndRows("Aggiorna ind. 63   dato 2    ", kConfirmedRow);
  EXPECT_GT(host.Now(), kPause);  // the pause after the first byte's "Mancata conferma"
  EXPECT_LT(host.Now(), kPause + milliseconds(100));
  // The faulty port was opened afresh.
  EXPECT_EQ(host.SimSerial().OpenCount(1), 2);
  EXPECT_EQ(device->Contents()[63], 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortFaults,
                         ::testing::Values(FaultCase{"ReceiveError",
                                                     [](SimDeviceOptions& o) {
                                                       o.line_fault =
                                                           SimDeviceOptions::LineFault::kFraming;
                                                     }},
                                           FaultCase{"Break",
                                                     [](SimDeviceOptions& o) {
                                                       o.line_fault =
                                                           SimDeviceOptions::LineFault::kBreak;
                                                     }},
                                           FaultCase{"Overflow",
                                                     [](SimDeviceOptions& o) {
                                                       o.flood_bytes = 600;
                                                       o.paced = false;
                                                     }}),
                         test_names::CaseName<FaultCase>);

TEST_F(UpdateTest, ALineThatGoesAwayEndsTheWaitAndTheUpdateGoesOn) {
  state.WorkingImage[2] = 1;
  state.WorkingImage[63] = 2;
  ScriptedPeer peer;
  peer.on_received = [&](Instant now) {
    peer.Do(now + milliseconds(10), [](ReceiveBuffer& line) { line.MarkLineGone(); });
  };
  host.SimSerial().Attach(1, &peer);

  Update();

  ExpectEndRows("Aggiorna ind. 63   dato 2    ", kUnconfirmedRow);
  EXPECT_EQ(host.Now(), 2 * (milliseconds(10) + kPause));
  EXPECT_EQ(host.SimSerial().SentTo(1), "Z02 01\rZ3F 02\r");
}

struct RangeCase {
  std::int16_t value;
  const char* row;
  const char* bytes;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << "value " << c.value;
}

class ValueOutOfRange : public UpdateTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ValueOutOfRange, IsSentAsItsLowByteAndShownAsItIs) {
  state.WorkingImage[63] = GetParam().value;
  Attach();
  Update();
  EXPECT_EQ(host.SimSerial().SentTo(1), GetParam().bytes);
  ExpectEndRows(GetParam().row, kConfirmedRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueOutOfRange,
    ::testing::Values(RangeCase{-1, "Aggiorna ind. 63   dato-1    ", "Z3F FF\r"},
                      RangeCase{300, "Aggiorna ind. 63   dato 300    ", "Z3F 2C\r"},
                      RangeCase{-32768, "Aggiorna ind. 63   dato-32768    ", "Z3F 00\r"}),
    [](const ::testing::TestParamInfo<RangeCase>& tested) {
      return "Value" + SignedName(tested.param.value);
    });

}  // namespace
}  // namespace vardek
