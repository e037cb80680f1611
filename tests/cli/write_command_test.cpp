// vardek write in virtual time: its exit status, log, stderr and the bytes on the line
// for the faults of a device.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <regex>

#include "case_name.hpp"
#include "command_run.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::CommandResult;
using testing::DeviceCommandTest;
using testing::Rows;

// The device's EEPROM; FILE differs from it at 3, 30 and 63 (file value, device value):
// (1, 200), (2, 9), (255, 0).
SimDevice::Eeprom DeviceEeprom() {
  SimDevice::Eeprom eeprom = testing::SteppedEeprom(7);
  eeprom[3] = 200;
  eeprom[30] = 9;
  eeprom[63] = 0;
  return eeprom;
}

// Starts from the device's own bytes, so that every index not set here is equal by construction
// and the command has just three bytes to send.
ParameterImage FileImage() {
  ParameterImage image = testing::ImageOf(DeviceEeprom());
  image[3] = 1;
  image[30] = 2;
  image[63] = 255;
  return image;
}

// How many write commands went out.
std::size_t WriteCommands(SimHost& host) {
  std::size_t count = 0;
  // A command such as "Z1E 02\r" has one 'Z' at its head and none in its hex digits, so counting
  // that letter counts commands, resends included.
  for (const char c : host.SimSerial().SentTo(1)) count += c == 'Z' ? 1 : 0;
  return count;
}

class WriteCommandTest : public DeviceCommandTest {
 protected:
  void SetUp() override {
    DeviceCommandTest::SetUp();
    WriteImageFile("DEK.VAR", FileImage());
  }
  SimDevice& Device(SimDeviceOptions options = {}) {
    return AttachDevice(kPort, std::move(options), DeviceEeprom());
  }
  // FILE holds 0 to 63, and the device differs from it in every byte.
  SimDevice& AllDifferingDevice(SimDeviceOptions options) {
    ParameterImage file{};
    SimDevice::Eeprom eeprom{};
    for (std::size_t i = 0; i < eeprom.size(); ++i) {
      file[i] = static_cast<std::int16_t>(i);
      eeprom[i] = static_cast<std::uint8_t>(i + 1);
    }
    WriteImageFile("DEK.VAR", file);
    return AttachDevice(kPort, std::move(options), eeprom);
  }
  CommandResult Write(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"write", "--log", "w.log", "--port", kPort};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }
};

// One fault and all it should lead to. The fault is applied once, after the device is attached and
// before the command starts.
struct OutcomeCase {
  std::string name;
  std::function<void(SimDevice&)> fault;
  int status;
  // A byte's row holds index, old device value, new file value and outcome: {"3", "200", "1",
  // "ack"}. The port is left out too, and the test puts it in front.
  Rows log;  // without the times
  // Needs only to occur somewhere in stderr.
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture already has testing::Test as a base, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test.
class WriteOutcome : public WriteCommandTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WriteOutcome, StatusLogAndMessage) {
  const OutcomeCase& c = GetParam();
  SimDevice& device = Device();
  c.fault(device);
  const CommandResult result = Write();
  EXPECT_EQ(result.status, c.status) << result.err;
  const std::string port = kPort;
  Rows log = c.log;
  for (auto& fields : log) fields.insert(fields.begin(), port);
  EXPECT_EQ(UntimedLines("w.log"), log);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  // The time is the day's, in UTC, month and day as they are.
  const std::regex stamp(R"(2026-12-24T07:3\d:\d\d\.\d{3}Z)");
  // Lines() keeps the time as the first field. The pattern fixes the tens of minutes, so a case
  // must end before 07:40 of virtual time.
  for (const auto& fields : Lines("w.log")) EXPECT_TRUE(std::regex_match(fields[0], stamp));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOutcome,
    ::testing::Values(
        OutcomeCase{"AllAcknowledgedAndVerified",
                    [](SimDevice&) {},
                    0,
                    {{"3", "200", "1", "ack"},
                     {"30", "9", "2", "ack"},
                     {"63", "0", "255", "ack"},
                     {"verify", "match"}},
                    "Aggiorna ind. 63 dato 255: scrittura confermata"},
        // The device acknowledges but keeps its old bytes: only the verify can tell.
        OutcomeCase{"AVerifyMismatchExits4",
                    [](SimDevice& device) { device.Options().stores_writes = false; },
                    4,
                    {{"3", "200", "1", "ack"},
                     {"30", "9", "2", "ack"},
                     {"63", "0", "255", "ack"},
                     {"verify", "mismatch"}},
                    "verifica: Eeprom diversa dal file agli indici: 3 30 63"},
        // Every command's reply is missing but its resend's: a flaky line, not a good one.
        OutcomeCase{"AcknowledgedOnlyOnResend",
                    [](SimDevice& device) {
                      // A change made inside OnWrite takes hold from the next command. Index 3's
                      // first command meets -1 and gets no reply, its hook sets 6 for the resend,
                      // and the resend's hook sets -1 again, ready for index 30.
                      device.Options().reply_byte = -1;
                      device.OnWrite([&device](int, std::uint8_t) {
                        device.Options().reply_byte = device.Options().reply_byte < 0 ? 6 : -1;
                      });
                    },
                    0,
                    {{"3", "200", "1", "ack", "resent"},
                     {"30", "9", "2", "ack", "resent"},
                     {"63", "0", "255", "ack", "resent"},
                     {"verify", "match"}},
                    "Aggiorna ind. 3 dato 1: scrittura confermata al secondo invio"}),
    test_names::CaseName<OutcomeCase>);

// Moved here from the end-to-end tests, where it took twenty seconds of real time.
TEST_F(WriteCommandTest, UnacknowledgedBytesAreSentTwiceAndEndWithStatus4) {
  ParameterImage file = FileImage();
  file[63] = 0;  // two differing bytes
  WriteImageFile("DEK.VAR", file);
  SimDeviceOptions no_reply;
  no_reply.reply_byte = -1;
  Device(no_reply);

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_EQ(WriteCommands(host), 4U) << "each byte sent twice";
  const std::string port = kPort;
  // Two bytes in a row unconfirmed by a device that answers the probe: no verify.
  EXPECT_EQ(UntimedLines("w.log"), (Rows{{port, "3", "200", "1", "noack"},
                                         {port, "30", "9", "2", "noack"},
                                         {port, "verify", "skipped"}}));
  EXPECT_NE(result.err.find("scrittura non confermata agli indici: 3 30"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("VARDEK risponde alla prova ma non conferma le scritture"),
            std::string::npos);
  // Four acknowledgement waits of five seconds.
  EXPECT_GT(host.Now(), seconds(20));
}

TEST_F(WriteCommandTest, TheJsonTellsWhichBytesWereResent) {
  SimDevice& device = Device();
  device.Options().reply_byte = -1;
  // Only index 3's first command goes unanswered.
  device.OnWrite([&device](int, std::uint8_t) { device.Options().reply_byte = 6; });

  const CommandResult result = Write({"--json", "-q"});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(R"("written":[{"index":3,"old":200,"new":1,"acknowledged":true,)"
                            R"("resent":true,"acknowledged_twice":false},{"index":30,"old":9,)"
                            R"("new":2,"acknowledged":true,"resent":false,)"
                            R"("acknowledged_twice":false},)"),
            std::string::npos)
      << result.out;
}

TEST_F(WriteCommandTest, ADeviceGoneSilentEndsTheWriteSoonAfterItsLastAnswer) {
  SimDevice& device = AllDifferingDevice({});
  Instant last_answer{};
  device.OnWrite([&](int index, std::uint8_t) {
    if (index < 9) return;
    device.Options().silent = true;  // index 9 is still acknowledged
    last_answer = host.Now();
  });

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_LT(host.Now() - last_answer, seconds(20));
  const Rows log = UntimedLines("w.log");
  ASSERT_EQ(log.size(), 12U);
  EXPECT_EQ(log[9], (std::vector<std::string>{kPort, "9", "10", "9", "ack"}));
  EXPECT_EQ(log[10], (std::vector<std::string>{kPort, "10", "11", "10", "noack"}));
  EXPECT_EQ(log[11], (std::vector<std::string>{kPort, "verify", "skipped"}));
  EXPECT_NE(result.err.find("VARDEK non risponde piu' alla prova: aggiornamento interrotto"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("scrittura non confermata agli indici: 10\n"), std::string::npos);
  EXPECT_NE(result.err.find("non inviati gli indici: 11 12 13"), std::string::npos);
  EXPECT_EQ(device.ReadRequestCount(), 1) << "no verify";
}

TEST_F(WriteCommandTest, AfterAReceiveErrorThePortIsOpenedAfreshBeforeTheNextByte) {
  SimDevice& device = Device();
  // The acknowledgement of index 30's first command comes with a framing error.
  device.OnWrite([&device](int index, std::uint8_t) {
    // Set while index 3 is handled, the fault strikes the reply to index 30's first command. That
    // command's own hook clears it, so the resend is answered properly.
    device.Options().line_fault =
        index == 3 ? SimDeviceOptions::LineFault::kFraming : SimDeviceOptions::LineFault::kNone;
  });

  const CommandResult result = Write({"--trace", "t.log"});

  EXPECT_EQ(result.status, 0) << result.err;
  const std::string port = kPort;
  const Rows trace = UntimedLines("t.log");
  // ">" is sent, "<" received, "-" the port closed and "+" opened again. The bytes spell "Z1E
  // 02\r", index 30 in hex and its value 2; the text column is split at its space. The 06 that
  // arrives with the error does not count as an acknowledgement, hence the resend.
  const Rows resend = {{">", "5A", "31", "45", "20", "30", "32", "0D", "|Z1E", "02.|"},
                       {"!", "errore", "di", "ricezione"},
                       {"<", "06", "|.|"},
                       {"-", port},
                       {"+", port},
                       {">", "5A", "31", "45", "20", "30", "32", "0D", "|Z1E", "02.|"},
                       {"<", "06", "|.|"}};
  // std::search wants the rows next to each other, so nothing else may be traced between the error
  // and the resend's answer.
  EXPECT_NE(std::search(trace.begin(), trace.end(), resend.begin(), resend.end()), trace.end());
  EXPECT_EQ(UntimedLines("w.log")[1],
            (std::vector<std::string>{port, "30", "9", "2", "ack", "resent"}));
}

TEST_F(WriteCommandTest, ASignalThatCameBeforeTheResendsWaitLetsTheResendFinish) {
  SimDevice& device = Device();
  device.Options().reply_byte = -1;
  device.OnWrite([&](int, std::uint8_t) {
    // While index 3's first command waits for its acknowledgement, which never comes.
    if (device.Options().reply_byte < 0) host.SignalAt(host.Now(), SIGTERM);
    // Lets the resend be answered, and also keeps the condition above from raising the signal a
    // second time.
    device.Options().reply_byte = 6;
  });

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 128 + SIGTERM) << result.err;
  // substr(2) drops the two bytes sent ahead of the write commands. Index 3 with value 1 then
  // appears twice, and index 30 never.
  EXPECT_EQ(host.SimSerial().SentTo(1).substr(2), "Z03 01\rZ03 01\r") << "the resend, no more";
  const std::string port = kPort;
  // Even with its only sent byte acknowledged, an interrupted run skips the verify, since 30 and
  // 63 still differ.
  EXPECT_EQ(UntimedLines("w.log"),
            (Rows{{port, "3", "200", "1", "ack", "resent"}, {port, "verify", "skipped"}}));
  EXPECT_NE(result.err.find("interrotto dal segnale 15; indici confermati: 3\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("non inviati gli indici: 30 63"), std::string::npos);
  EXPECT_EQ(device.ReadRequestCount(), 1) << "no verify after a signal";
}

// The acknowledgement of a command cannot be told from another's by its bytes. With
// --no-verify the log and the status alone tell what the device holds: every write
// command of index 63 (or 30) is lost, and no other command's 6 may confirm it.
struct CreditCase {
  std::string name;
  std::function<void(SimDevice&)> fault;
  Rows log;  // without the times and the port
};

void PrintTo(const CreditCase& c, std::ostream* out) {
  *out << c.name;
}

class AcknowledgementCredit : public WriteCommandTest,
                              public ::testing::WithParamInterface<CreditCase> {};

TEST_P(AcknowledgementCredit, GoesOnlyToACommandItCanBelongTo) {
  SimDevice& device = Device();
  GetParam().fault(device);

  const CommandResult result = Write({"--no-verify"});

  EXPECT_EQ(result.status, 4) << result.err;
  Rows log = GetParam().log;
  for (auto& fields : log) fields.insert(fields.begin(), kPort);
  EXPECT_EQ(UntimedLines("w.log"), log);
}

// The acknowledgement comes `late` after the command's first byte went out.
Instant AckDelayFor(Instant late) {
  return late - 8 * SimDevice::kByteTime - SimDeviceOptions{}.answer_delay;
}

// After the `stored`-th stored write, `then` changes the device.
void AfterStoredWrite(SimDevice& device, int stored, std::function<void(SimDeviceOptions&)> then) {
  device.OnWrite([&device, count = 0, stored, then](int, std::uint8_t) mutable {
    if (++count == stored) then(device.Options());
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcknowledgementCredit,
    ::testing::Values(
        // Each reply comes 5.1 s after its command: the resend's is owed as well, and
        // the next command waits for it.
        CreditCase{"EveryReplyAfter5100ms",
                   [](SimDevice& device) {
                     device.Options().ack_delay = AckDelayFor(milliseconds(5100));
                     AfterStoredWrite(device, 4, [](SimDeviceOptions& o) { o.lost_writes = 2; });
                   },
                   {{"3", "200", "1", "ack", "resent"},
                    {"30", "9", "2", "ack", "resent"},
                    {"63", "0", "255", "noack"},
                    {"verify", "skipped"}}},
        // The first command's reply comes 9 s late, after its resend's.
        CreditCase{"AReplyAfter9sOnceTheResendIsAcknowledged",
                   [](SimDevice& device) {
                     device.Options().ack_delay = AckDelayFor(seconds(9));
                     device.OnWrite([&device, count = 0](int, std::uint8_t) mutable {
                       ++count;
                       if (count == 1) device.Options().ack_delay = Instant{0};
                       if (count == 2) device.Options().lost_writes = 2;
                     });
                   },
                   {{"3", "200", "1", "ack", "resent"},
                    {"30", "9", "2", "noack"},
                    {"63", "0", "255", "ack"},
                    {"verify", "skipped"}}},
        // Every write acknowledged twice, the second 6 while the next command is on the line.
        CreditCase{"EveryWriteAcknowledgedTwice",
                   [](SimDevice& device) {
                     device.Options().extra_after_ack = "\x06";
                     AfterStoredWrite(device, 1, [](SimDeviceOptions& o) { o.lost_writes = 2; });
                   },
                   {{"3", "200", "1", "ack"},
                    {"twice", "3"},
                    {"30", "9", "2", "noack"},
                    {"63", "0", "255", "ack"},
                    {"verify", "skipped"}}}),
    test_names::CaseName<CreditCase>);

TEST_F(WriteCommandTest, ADoubleAcknowledgementIsToldAndChangesNoStatus) {
  SimDevice& device = Device();
  device.Options().repeat_ack_after = milliseconds(2);

  const CommandResult result = Write({"--json"});

  EXPECT_EQ(result.status, 0) << result.err;
  const std::string port = kPort;
  EXPECT_EQ(UntimedLines("w.log"), (Rows{{port, "3", "200", "1", "ack"},
                                         {port, "twice", "3"},
                                         {port, "30", "9", "2", "ack"},
                                         {port, "twice", "30"},
                                         {port, "63", "0", "255", "ack"},
                                         {port, "verify", "match"}}));
  EXPECT_NE(result.err.find("conferma ripetuta agli indici: 3 30\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find(R"("resent":false,"acknowledged_twice":true})"), std::string::npos);
}

// A write-protected unit: it answers the probe and confirms nothing.
TEST_F(WriteCommandTest, ADeviceThatConfirmsNoWriteStopsAfterTwoBytes) {
  SimDeviceOptions write_protected;
  write_protected.reply_byte = -1;
  write_protected.stores_writes = false;
  const SimDevice& device = AllDifferingDevice(write_protected);

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 4) << result.err;
  // The search and the read-out included.
  EXPECT_LT(host.Now(), seconds(25));
  EXPECT_EQ(WriteCommands(host), 4U);
  EXPECT_EQ(device.ProbeCount(), 3) << "the search's, and one after each byte";
  const std::string port = kPort;
  EXPECT_EQ(UntimedLines("w.log"), (Rows{{port, "0", "1", "0", "noack"},
                                         {port, "1", "2", "1", "noack"},
                                         {port, "verify", "skipped"}}));
  EXPECT_NE(result.err.find("vardek: VARDEK risponde alla prova ma non conferma le scritture: "
                            "aggiornamento interrotto\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("non inviati gli indici: 2 3 4"), std::string::npos);
  EXPECT_EQ(device.ReadRequestCount(), 1) << "no verify";
}

struct LogLossCase {
  std::string name;
  bool plan_empty;
  int good_lines;  // before the disk is full
  int status;
  std::size_t commands;  // write commands sent
};

void PrintTo(const LogLossCase& c, std::ostream* out) {
  *out << c.name;
}

class LogLoss : public WriteCommandTest, public ::testing::WithParamInterface<LogLossCase> {};

// A byte whose line cannot be written is the last one sent, and a run with a gap in its
// record never ends with status 0.
TEST_P(LogLoss, StopsTheRunAndSetsItsStatus) {
  if (GetParam().plan_empty) WriteImageFile("DEK.VAR", testing::ImageOf(DeviceEeprom()));
  Device();
  open_record = testing::DiskFullAfter(GetParam().good_lines);

  const CommandResult result = Write();

  EXPECT_EQ(result.status, GetParam().status) << result.err;
  EXPECT_EQ(WriteCommands(host), GetParam().commands);
  EXPECT_NE(result.err.find("vardek: registro non scritto: w.log (No space left on device)\n"),
            std::string::npos)
      << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, LogLoss,
                         ::testing::Values(LogLossCase{"WithNothingSent", true, 0, 1, 0},
                                           LogLossCase{"OnTheFirstByte", false, 0, 4, 1},
                                           LogLossCase{"OnALaterByte", false, 1, 4, 2},
                                           LogLossCase{"OnTheVerify", false, 3, 4, 3}),
                         test_names::CaseName<LogLossCase>);

TEST_F(WriteCommandTest, AfterASignalAnUnacknowledgedByteCostsNoProbe) {
  SimDevice& device = Device();
  device.Options().reply_byte = -1;
  device.OnWrite([&](int, std::uint8_t) {
    if (device.WriteCount() == 1) host.SignalAt(host.Now(), SIGINT);
  });

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 128 + SIGINT) << result.err;
  EXPECT_EQ(host.SimSerial().SentTo(1).substr(2), "Z03 01\rZ03 01\r") << "no X after them";
  EXPECT_EQ(device.ProbeCount(), 1) << "the search's only";
}

// The read-out of the plan needed a second try; the verify's own causes alone are told.
TEST_F(WriteCommandTest, TheVerifysFailureNamesOnlyItsOwnCauses) {
  SimDeviceOptions options;
  options.wrong_checksum_tries = 1;
  SimDevice& device = Device(options);
  device.OnWrite([&device](int index, std::uint8_t) {
    if (index == 63) device.Options().only_probe = true;  // no read-out from now on
  });

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_NE(result.err.find("vardek: verifica: lettura dell'Eeprom non riuscita: nessun dato "
                            "ricevuto in tre tentativi su /sim/ttyV0\n"),
            std::string::npos)
      << result.err;
}

// A line faster than 2400 baud (a pseudo-terminal) shows itself in the read-out: a reply
// there may come sooner than 2400 baud allows, even when the first one came late.
TEST_F(WriteCommandTest, OnAFasterLineAPromptAcknowledgementAfterALateOneIsNoDuplicate) {
  SimDeviceOptions unpaced;
  unpaced.paced = false;
  unpaced.ack_delay = milliseconds(40);
  SimDevice& device = Device(unpaced);
  device.OnWrite([&device](int, std::uint8_t) { device.Options().ack_delay = Instant{0}; });

  const CommandResult result = Write();

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(WriteCommands(host), 3U);
  const std::string port = kPort;
  EXPECT_EQ(UntimedLines("w.log"), (Rows{{port, "3", "200", "1", "ack"},
                                         {port, "30", "9", "2", "ack"},
                                         {port, "63", "0", "255", "ack"},
                                         {port, "verify", "match"}}));
}

}  // namespace
}  // namespace vardek
