/*
 * Feeds commands to a simulated serial device and checks which bytes come back, and at which
 * instant. Time is simulated: a test names the instant of each Send, and RunUntil then steps from
 * one pending event to the next, collecting what reaches the receive buffer. Input must therefore
 * be sent before the run that is to handle it, and the instants of successive calls on one device
 * never go backwards. The DeviceModel tests at the end call Deliver themselves and record the
 * output, errors included, in one string.
 */
#include "simdevice/sim_device.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The unit of the expected instants: on a paced line, each byte in either direction adds one of
// these.
constexpr Instant kByte = SimDevice::kByteTime;

// What one step of RunUntil took from the line: a single byte when the device is paced, but a
// whole answer when it is not.
struct Arrival {
  Instant at;
  std::string bytes;
};

// Takes the base type, so it serves both SimDevice and a bare DeviceModel. The length comes from
// the view, not from a terminator, and the bytes are only queued here: a later delivery acts on
// them.
void Send(DeviceModel& device, Instant at, std::string_view text) {
  device.Received(at, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Runs the device's events up to `until` the way the simulated host does, checking that
// every step hands over what is due so the next event lies after it.
std::vector<Arrival> RunUntil(SimDevice& device, ReceiveBuffer& line, Instant until) {
  std::vector<Arrival> arrivals;
  while (const std::optional<Instant> next = device.NextEventTime()) {
    // An event exactly at `until` is still delivered, while a later one stays pending for the next
    // call. Tests rely on this to stop between two bytes and carry on.
    if (*next > until) break;
    // Delivering at the event's own time, not at `until`, is what makes the recorded arrival times
    // exact.
    device.Deliver(*next, line);
    const std::optional<Instant> after = device.NextEventTime();
    EXPECT_TRUE(!after || *after > *next) << "no progress at " << next->count();
    // Some steps only move a command along and hand over nothing, so they leave no arrival.
    // TakeAll empties the buffer, which keeps bytes of one step out of the next arrival.
    if (line.Count() > 0) arrivals.push_back(Arrival{*next, line.TakeAll()});
  }
  return arrivals;
}

std::string AllBytes(const std::vector<Arrival>& arrivals) {
  std::string all;
  for (const Arrival& arrival : arrivals) all += arrival.bytes;
  return all;
}

// Gives each cell its own value, 0, 4, 8 up to 252, all within a byte, so a cell read from the
// wrong place or overwritten shows up.
SimDevice::Eeprom CountingEeprom() {
  SimDevice::Eeprom eeprom{};
  for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i * 4);
  return eeprom;
}

// Builds the full readout: one decimal number per cell, then the checksum as a last line in the
// same form. The 64 cells thus give 65 lines.
std::string ExpectedReadout(const SimDevice::Eeprom& eeprom, std::uint8_t checksum,
                            std::string_view line_end) {
  std::string text;
  for (const std::uint8_t byte : eeprom) text += std::to_string(byte) + std::string(line_end);
  return text + std::to_string(checksum) + std::string(line_end);
}

// For CountingEeprom the result is 0, as the values 0, 4 to 252 cancel out bit by bit; a checksum
// spoiled with 0xFF then reads 255.
std::uint8_t Xor(const SimDevice::Eeprom& eeprom) {
  std::uint8_t checksum = 0;
  for (const std::uint8_t byte : eeprom) checksum ^= byte;
  return checksum;
}

TEST(SimDevice, ProbeIsAnsweredAtTheLinesPace) {
  SimDevice device;
  ReceiveBuffer line;
  Send(device, Instant{0}, "X");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(1));

  EXPECT_EQ(AllBytes(arrivals), "Err.\r\n");
  EXPECT_EQ(device.ProbeCount(), 1);
  EXPECT_EQ(device.ReceivedBytes(), "X");
  // The probe arrives after one byte time, the answer starts after the device's delay,
  // and each byte takes one byte time.
  ASSERT_EQ(arrivals.size(), 6U);
  // The 5 ms is the answer delay that default options give; this test sets none, so a changed
  // default fails here.
  EXPECT_EQ(arrivals.front().at, kByte + milliseconds(5) + kByte);
  EXPECT_EQ(arrivals.back().at, kByte + milliseconds(5) + 6 * kByte);
}

// Without pacing, neither the probe nor its answer takes line time. With the delay at zero too,
// all six bytes arrive in one step at the very instant of sending.
TEST(SimDevice, UnpacedBytesComeAtOnce) {
  SimDeviceOptions options;
  options.paced = false;
  options.answer_delay = Instant{0};
  SimDevice device(options);
  ReceiveBuffer line;
  Send(device, milliseconds(3), "X");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(1));
  ASSERT_EQ(arrivals.size(), 1U);
  EXPECT_EQ(arrivals.front().at, milliseconds(3));
  EXPECT_EQ(arrivals.front().bytes, "Err.\r\n");
}

TEST(SimDevice, BytesSentBackToBackArriveOneAfterTheOther) {
  SimDevice device;
  ReceiveBuffer line;
  Send(device, Instant{0}, "Z0A ");
  Send(device, Instant{0}, "C8\r");
  // The command is complete when its seventh byte has arrived.
  RunUntil(device, line, 7 * kByte - Instant{1});
  EXPECT_EQ(device.WriteCount(), 0);
  RunUntil(device, line, 7 * kByte);
  EXPECT_EQ(device.WriteCount(), 1);
}

// One device setup for the readout test. `wrong_checksum_tries` counts the requests, from the
// first on, that get a spoiled checksum; `lines` is where the readout stops, 65 being all of it.
struct ReadoutCase {
  const char* name;
  bool line_feed;
  int wrong_checksum_tries;
  int lines;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const ReadoutCase& c, std::ostream* os) {
  *os << c.name;
}

class SimDeviceReadout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(SimDeviceReadout, SendsTheLinesAsConfigured) {
  const ReadoutCase& c = GetParam();
  SimDeviceOptions options;
  options.line_feed_after_cr = c.line_feed;
  options.wrong_checksum_tries = c.wrong_checksum_tries;
  options.readout_lines = c.lines;
  const SimDevice::Eeprom eeprom = CountingEeprom();
  SimDevice device(options, eeprom);
  ReceiveBuffer line;
  const std::string_view line_end = c.line_feed ? "\r\n" : "\r";

  // Requests go out at 10 s and 20 s, and each run ends 5 s after its request, so the two answers
  // are compared separately. With one wrong try, the first ends in 255 and the second in 0.
  for (int request = 1; request <= 2; ++request) {
    Send(device, seconds(request * 10), "Y");
    const std::string text = AllBytes(RunUntil(device, line, seconds(request * 10 + 5)));
    const bool wrong = request <= c.wrong_checksum_tries;
    std::string expected = ExpectedReadout(
        eeprom, static_cast<std::uint8_t>(Xor(eeprom) ^ (wrong ? 0xFF : 0)), line_end);
    // Only the first `lines` lines.
    std::size_t end = 0;
    // Moves `end` past one line end per turn: for "0\r\n4\r\n" it goes from 0 to 3 to 6. With no
    // lines it stays 0 and the expected text becomes empty.
    for (int i = 0; i < c.lines; ++i) end = expected.find(line_end, end) + line_end.size();
    expected.resize(end);
    EXPECT_EQ(text, expected) << "request " << request;
  }
  // Requests count even when the device is set to send no lines.
  EXPECT_EQ(device.ReadRequestCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimDeviceReadout,
                         ::testing::Values(ReadoutCase{"CrLf", true, 0, 65},
                                           ReadoutCase{"CrAlone", false, 0, 65},
                                           ReadoutCase{"FirstChecksumWrong", true, 1, 65},
                                           ReadoutCase{"BothChecksumsWrong", false, 2, 65},
                                           ReadoutCase{"StopsAfterThirtyLines", true, 0, 30},
                                           ReadoutCase{"SendsNoLines", true, 0, 0}),
                         [](const ::testing::TestParamInfo<ReadoutCase>& tested) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits or underscores.
                           return std::string(tested.param.name);
                         });

TEST(SimDevice, StoresAWriteAndAcknowledgesItLate) {
  SimDeviceOptions options;
  options.ack_delay = milliseconds(4900);
  options.answer_delay = Instant{0};
  SimDevice device(options);
  std::vector<std::pair<int, int>> writes;
  device.OnWrite([&](int index, std::uint8_t value) { writes.emplace_back(index, value); });
  ReceiveBuffer line;

  // Index and value are hexadecimal: 0A is cell 10 and C8 is 200.
  Send(device, Instant{0}, "Z0A C8\r");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(10));

  EXPECT_EQ(device.Contents()[10], 200);
  EXPECT_EQ(device.WriteCount(), 1);
  EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{10, 200}}));
  ASSERT_EQ(arrivals.size(), 1U);
  EXPECT_EQ(arrivals.front().bytes, "\x06");
  // Seven byte times for the command, the acknowledgement delay, then one byte time for the reply.
  // The answer delay is zero so that it cannot blur the sum.
  EXPECT_EQ(arrivals.front().at, 7 * kByte + milliseconds(4900) + kByte);
}

// A late acknowledgement is held, not queued: the reply to the next command comes first.
TEST(SimDevice, ALateAcknowledgementLetsALaterReplyPass) {
  SimDeviceOptions options;
  options.answer_delay = Instant{0};
  options.ack_delay = seconds(9);
  SimDevice device(options);
  // The callback runs during the first write, yet that write's acknowledgement must still come
  // after 9 s: its delay is already settled by then, and the zero applies from the second command
  // on.
  device.OnWrite([&device](int, std::uint8_t) { device.Options().ack_delay = Instant{0}; });
  ReceiveBuffer line;

  Send(device, Instant{0}, "Z0A C8\r");
  Send(device, seconds(5), "Z0A C8\r");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(10));

  ASSERT_EQ(arrivals.size(), 2U);
  // The second command's reply needs 7 + 1 byte times from 5 s, so it overtakes the first one's,
  // which is due 9 s after its command was complete.
  EXPECT_EQ(arrivals[0].at, seconds(5) + 8 * kByte);
  EXPECT_EQ(arrivals[1].at, 7 * kByte + seconds(9) + kByte);
  EXPECT_EQ(AllBytes(arrivals), "\x06\x06");
}

TEST(SimDevice, RepeatsAnAcknowledgementAndLosesCommands) {
  SimDeviceOptions options;
  options.answer_delay = Instant{0};
  options.repeat_ack_after = milliseconds(10);
  options.lost_writes = 1;
  SimDevice device(options);
  ReceiveBuffer line;

  Send(device, Instant{0}, "Z01 01\r");  // lost: neither stored nor answered
  Send(device, seconds(1), "Z02 02\r");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(2));

  EXPECT_EQ(device.Contents()[1], 0);
  EXPECT_EQ(device.Contents()[2], 2);
  ASSERT_EQ(arrivals.size(), 2U);
  // The lost command gets no reply, so both arrivals belong to the second one: its
  // acknowledgement, and the repeat 10 ms later.
  EXPECT_EQ(arrivals[0].at, seconds(1) + 8 * kByte);
  EXPECT_EQ(arrivals[1].at, seconds(1) + 8 * kByte + milliseconds(10));
  EXPECT_EQ(AllBytes(arrivals), "\x06\x06");
}

TEST(SimDevice, ReplyByteAndExtraBytesAsConfigured) {
  SimDeviceOptions options;
  options.reply_byte = 21;
  options.extra_after_ack = "\r\n";
  SimDevice device(options);
  ReceiveBuffer line;
  Send(device, Instant{0}, "Z3F FF\r");
  // The configured byte 21, \x15, replaces the usual \x06 and the extra bytes follow it. The write
  // is stored whatever the reply: 3F is the last cell, 63.
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(1))), "\x15\r\n");
  EXPECT_EQ(device.Contents()[63], 255);

  // Options may be changed on a running device. With -1 and no extra bytes the command goes
  // unanswered, but its value must still be stored.
  device.Options().reply_byte = -1;
  device.Options().extra_after_ack.clear();
  Send(device, seconds(2), "Z00 01\r");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(3))), "");
  EXPECT_EQ(device.Contents()[0], 1);
}

TEST(SimDevice, IgnoresMalformedWriteCommands) {
  SimDevice device;
  ReceiveBuffer line;
  // In turn: a wrong separator, index 40 (64, one past the last cell), a digit that is not
  // hexadecimal, a value of one digit and a value of three. They queue up on one device, so each
  // must also leave it ready to reject the next.
  for (const std::string_view command :
       {"Z0A-C8\r", "Z40 01\r", "ZG0 01\r", "Z0A C\r", "Z0A C81\r"}) {
    Send(device, Instant{0}, command);
  }
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(1))), "");
  EXPECT_EQ(device.WriteCount(), 0);
  EXPECT_EQ(device.Contents(), SimDevice::Eeprom{});
}

TEST(SimDevice, FloodsAfterEveryAnswer) {
  SimDeviceOptions options;
  options.flood_bytes = 10;
  SimDevice device(options);
  ReceiveBuffer line;
  Send(device, Instant{0}, "X");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(1))), "Err.\r\nUUUUUUUUUU");
  // The flood follows a write's acknowledgement as well as a probe's answer.
  Send(device, seconds(2), "Z00 00\r");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(3))), "\x06UUUUUUUUUU");
}

TEST(SimDevice, LineFaultsMarkReceiveErrors) {
  struct Case {
    SimDeviceOptions::LineFault fault;
    std::string bytes;
  };
  // A framing fault leaves the text as it is, while a break puts a zero byte before it. The
  // explicit length of 7 is needed because a string built from the bare literal would end at that
  // zero.
  for (const Case& c : {Case{SimDeviceOptions::LineFault::kFraming, "Err.\r\n"},
                        Case{SimDeviceOptions::LineFault::kBreak, std::string("\0Err.\r\n", 7)}}) {
    SimDeviceOptions options;
    options.line_fault = c.fault;
    SimDevice device(options);
    ReceiveBuffer line;
    Send(device, Instant{0}, "X");
    EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(1))), c.bytes);
    // The error mark outlasts the reading of the bytes: RunUntil has already emptied the buffer
    // here.
    EXPECT_TRUE(line.ReceiveError());
  }
}

TEST(SimDevice, SilentDeviceAnswersAndStoresNothing) {
  SimDeviceOptions options;
  options.silent = true;
  SimDevice device(options);
  ReceiveBuffer line;
  // One string carries all three commands: the probe X, the read request Y and a write. The first
  // two are counted though unanswered; the write is neither counted nor stored.
  Send(device, Instant{0}, "XYZ01 02\r");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(5))), "");
  EXPECT_FALSE(device.NextEventTime().has_value());
  EXPECT_EQ(device.ProbeCount(), 1);
  EXPECT_EQ(device.ReadRequestCount(), 1);
  EXPECT_EQ(device.WriteCount(), 0);
  EXPECT_EQ(device.ReceivedBytes(), "XYZ01 02\r");
}

TEST(SimDevice, AProbeOnlyDeviceAnswersTheProbeAlone) {
  SimDeviceOptions options;
  options.only_probe = true;
  SimDevice device(options, CountingEeprom());
  ReceiveBuffer line;
  // Cell 1 starts as 4, so a stored 02 would show in the comparison of the contents below. The
  // read request is counted but brings no lines.
  Send(device, Instant{0}, "XYZ01 02\r");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(5))), "Err.\r\n");
  EXPECT_EQ(device.ReadRequestCount(), 1);
  EXPECT_EQ(device.WriteCount(), 0);
  EXPECT_EQ(device.Contents(), CountingEeprom());
}

// The acknowledgement alone proves no storing: the write count stays 0 and the callback is not
// called. Cell 1 holds 4 beforehand, so writing 2 would be noticed.
TEST(SimDevice, AcknowledgesWithoutStoringWhenToldTo) {
  SimDeviceOptions options;
  options.stores_writes = false;
  SimDevice device(options, CountingEeprom());
  bool written = false;
  device.OnWrite([&written](int, std::uint8_t) { written = true; });
  ReceiveBuffer line;
  Send(device, Instant{0}, "Z01 02\r");
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(1))), "\x06");
  EXPECT_EQ(device.Contents(), CountingEeprom());
  EXPECT_EQ(device.WriteCount(), 0);
  EXPECT_FALSE(written);
}

TEST(SimDevice, AReadOutErrorMarksTheByteAtItsOffset) {
  SimDeviceOptions options;
  options.readout_error_at = 2;  // the LF of "0\r\n"
  SimDevice device(options, CountingEeprom());
  ReceiveBuffer line;
  Send(device, Instant{0}, "Y");
  // Y takes one byte time to arrive, then the delay passes, then "0" and CR take one byte time
  // each. The run therefore ends just before the LF at offset 2, and no error may show yet.
  const std::vector<Arrival> arrivals =
      RunUntil(device, line, Instant{0} + 2 * kByte + options.answer_delay + kByte);
  EXPECT_EQ(AllBytes(arrivals), "0\r");
  EXPECT_FALSE(line.ReceiveError());
  RunUntil(device, line, Instant{0} + 4 * kByte + options.answer_delay);
  EXPECT_TRUE(line.ReceiveError());
  // The two runs above already took the first three bytes, "0", CR and LF, so the rest of the
  // readout is 3 bytes shorter than the whole.
  EXPECT_EQ(AllBytes(RunUntil(device, line, seconds(5))).size(),
            ExpectedReadout(CountingEeprom(), Xor(CountingEeprom()), "\r\n").size() - 3);
}

TEST(SimDevice, ClosingDropsPendingOutputButNotTheCommandOnItsWay) {
  SimDevice device;
  ReceiveBuffer line;
  Send(device, Instant{0}, "Y");
  EXPECT_FALSE(AllBytes(RunUntil(device, line, milliseconds(100))).empty());
  Send(device, milliseconds(100), "Z05 07\r");
  // The write was sent at this same instant, so its bytes are still on their way. No run follows
  // before the checks, so Closed itself must carry the command out and drop the unsent output and
  // the acknowledgement.
  device.Closed(milliseconds(100));

  EXPECT_FALSE(device.NextEventTime().has_value());
  EXPECT_EQ(device.Contents()[5], 7);
  EXPECT_EQ(device.ReadRequestCount(), 1);

  // Opened again, the device answers from scratch without stale bytes.
  device.Opened(seconds(1));
  Send(device, seconds(1), "X");
  const std::vector<Arrival> arrivals = RunUntil(device, line, seconds(2));
  EXPECT_EQ(AllBytes(arrivals), "Err.\r\n");
  // The usual probe timing, counted from the new opening, shows that nothing left from before
  // delays the answer.
  EXPECT_EQ(arrivals.front().at, seconds(1) + kByte + milliseconds(5) + kByte);
}

// The model's own output, as vardek-sim connects it: whatever is due comes in one call,
// however much, and each receive error comes before the byte it goes with.
class RecordingOutput final : public DeviceOutput {
 public:
  void Byte(std::uint8_t byte) override { events += static_cast<char>(byte); }
  // Errors go into the same string as the bytes, so one comparison checks their order as well.
  void ReceiveError() override { events += "<error>"; }
  std::string events;
};

TEST(DeviceModel, AnUnpacedFloodIsHandedOverWholeInOneDelivery) {
  SimDeviceOptions options;
  options.paced = false;
  options.flood_bytes = 5000;  // ten times the program's receive buffer
  options.line_fault = SimDeviceOptions::LineFault::kFraming;
  DeviceModel model(options);
  Send(model, Instant{0}, "X");
  ASSERT_EQ(model.NextEventTime(), Instant{0});

  RecordingOutput output;
  // One call at the end of the answer delay covers both the probe's arrival at instant 0 and the
  // answer it causes. The error stands once, before the first byte, not before each byte of the
  // flood.
  model.Deliver(options.answer_delay, output);
  EXPECT_EQ(output.events, "<error>Err.\r\n" + std::string(5000, 'U'));
  EXPECT_FALSE(model.NextEventTime().has_value());
}

// A flood of any size is one run in the model, handed over in portions as its user takes
// them; while it or the commands waiting fill the queue, the device takes no more input.
TEST(DeviceModel, AFloodGoesInPortionsAndAFullQueueTakesNoInput) {
  SimDeviceOptions options;
  options.paced = false;
  options.flood_bytes = 1'000'000;
  DeviceModel model(options);
  EXPECT_TRUE(model.TakesInput());
  Send(model, Instant{0}, "X");
  RecordingOutput output;
  // A limit of 3 cuts the answer in its middle; the rest must stay queued and continue with the
  // "." on the next call.
  model.Deliver(options.answer_delay, output, 3);
  EXPECT_EQ(output.events, "Err");
  EXPECT_FALSE(model.TakesInput());
  int portions = 0;
  while (model.NextEventTime()) {
    model.Deliver(options.answer_delay, output, DeviceModel::kQueueLimit);
    ++portions;
  }
  EXPECT_EQ(output.events, "Err.\r\n" + std::string(1'000'000, 'U'));
  // After "Err", 1,000,003 bytes are left. Sixteen portions fit a kQueueLimit from 62,501 to
  // 66,666, so a limit outside that range needs a new count here.
  EXPECT_EQ(portions, 16);
  EXPECT_TRUE(model.TakesInput());

  SimDeviceOptions paced;
  DeviceModel busy(paced);
  // Nothing is delivered to this model, so the bytes stay waiting. One below the limit still
  // leaves room, and the next byte closes the input.
  Send(busy, Instant{0}, std::string(DeviceModel::kQueueLimit - 1, 'x'));
  EXPECT_TRUE(busy.TakesInput());
  Send(busy, Instant{0}, "x");
  EXPECT_FALSE(busy.TakesInput());
}

// The framing error of an empty answer lies on the first byte of its flood.
TEST(DeviceModel, AFramingErrorOnAnEmptyAnswerMarksTheFloodsFirstByte) {
  SimDeviceOptions options;
  options.paced = false;
  // With an empty reply, the flood's first byte is the only place left for the error, which must
  // not vanish with the answer.
  options.probe_reply = "";
  options.flood_bytes = 3;
  options.line_fault = SimDeviceOptions::LineFault::kFraming;
  DeviceModel model(options);
  Send(model, Instant{0}, "X");
  RecordingOutput output;
  model.Deliver(options.answer_delay, output);
  EXPECT_EQ(output.events, "<error>UUU");
}

}  // namespace
}  // namespace vardek
