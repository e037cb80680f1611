// vardek read, diff and ports --probe in virtual time: the read-out's bad tries and
// their messages, --wait, and the trace of the line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "case_name.hpp"
#include "command_run.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using testing::CommandResult;
using testing::DeviceCommandTest;
using testing::Rows;

SimDevice::Eeprom SampleEeprom() {
  return testing::SteppedEeprom(5);
}

// A device that answers the probe, and every read request with `readout`.
class NoisyDevice : public SimPeer {
 public:
  explicit NoisyDevice(std::string readout) : readout_(std::move(readout)) {}
  void Received(Instant now, std::span<const std::uint8_t> bytes) override {
    for (const std::uint8_t byte : bytes) {
      if (byte == 'X') answer_ = "Err.\r\n";
      if (byte == 'Y') answer_ = readout_;
      at_ = now + milliseconds(5);
    }
  }
  std::optional<Instant> NextEventTime() const override {
    return answer_.empty() ? std::nullopt : std::optional<Instant>(at_);
  }
  void Deliver(Instant now, ReceiveBuffer& line) override {
    if (answer_.empty() || now < at_) return;
    for (const char c : answer_) line.Push(static_cast<std::uint8_t>(c));
    answer_.clear();
  }

 private:
  std::string readout_;
  std::string answer_;
  Instant at_{};
};

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

struct BadReadoutCase {
  std::string name;
  std::function<void(SimDeviceOptions&)> fault;
  std::string step;     // the progress line of a try
  std::string failure;  // the message the command ends with
  int requests;
};

void PrintTo(const BadReadoutCase& c, std::ostream* out) {
  *out << c.name;
}

class BadReadout : public DeviceCommandTest,
                   public ::testing::WithParamInterface<BadReadoutCase> {};

TEST_P(BadReadout, SavesNothingAndSaysWhatHappened) {
  const BadReadoutCase& c = GetParam();
  SimDeviceOptions options;
  c.fault(options);
  const SimDevice& device = AttachDevice(kPort, options, SampleEeprom());

  const CommandResult result = Run({"read", "-o", "backup.var", "--port", kPort});

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(c.step + "\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("vardek: " + c.failure + "\n"), std::string::npos) << result.err;
  EXPECT_EQ(device.ReadRequestCount(), c.requests);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{}) << "no backup";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReadout,
    ::testing::Values(
        BadReadoutCase{"WrongChecksum",
                       [](SimDeviceOptions& options) { options.wrong_checksum_tries = 3; },
                       "Checksum dati errata",
                       "lettura dell'Eeprom non riuscita: checksum errata in tre tentativi su "
                       "/sim/ttyV0",
                       3},
        BadReadoutCase{"NothingReceived",
                       [](SimDeviceOptions& options) { options.only_probe = true; },
                       "Nessun dato ricevuto",
                       "lettura dell'Eeprom non riuscita: nessun dato ricevuto in tre tentativi "
                       "su /sim/ttyV0",
                       3},
        BadReadoutCase{"CutShort", [](SimDeviceOptions& options) { options.readout_lines = 30; },
                       "Checksum dati errata",
                       "lettura dell'Eeprom non riuscita: checksum errata in tre tentativi su "
                       "/sim/ttyV0",
                       3},
        // A receive error is a fault of the line, not a bad try: no retry.
        BadReadoutCase{"AReceiveErrorInTheMiddleOfALine",
                       [](SimDeviceOptions& options) { options.readout_error_at = 10; },
                       "Richiesta dati Eeprom, tentativo 1",
                       "lettura dell'Eeprom non riuscita: Errore di I/O su periferica: /sim/ttyV0",
                       1}),
    test_names::CaseName<BadReadoutCase>);

struct NoiseCase {
  std::string name;
  std::string readout;
};

void PrintTo(const NoiseCase& c, std::ostream* out) {
  *out << c.name;
}

// Lines of numbers and one of noise, with the checksum right for a 0 in its place.
std::string OneNoisyLine() {
  std::string text;
  int checksum = 0;
  for (int i = 0; i < 64; ++i) {
    text += i == 10 ? "??\r\n" : std::to_string(i) + "\r\n";
    checksum ^= i == 10 ? 0 : i;
  }
  return text + std::to_string(checksum) + "\r\n";
}

class LineNoise : public DeviceCommandTest, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(LineNoise, NeverBecomesABackup) {
  NoisyDevice noise(GetParam().readout);
  AttachPeer(kPort, noise);

  const CommandResult result = Run({"read", "-o", "backup.var", "--port", kPort});

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Dati non validi: una riga senza numero\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("vardek: lettura dell'Eeprom non riuscita: una riga senza numero in "
                            "tre tentativi su /sim/ttyV0\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineNoise,
    ::testing::Values(
        // 65 lines without a digit would read as 64 zeros whose checksum, 0, is right.
        NoiseCase{"EveryLine", Repeated("??\r\n", 65)},
        NoiseCase{"OneLineAmongNumbersWithARightChecksum", OneNoisyLine()}),
    test_names::CaseName<NoiseCase>);

struct WaitCase {
  std::string name;
  std::string seconds;
  Instant ends_at;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
  *out << c.name;
}

class WaitRunsOut : public DeviceCommandTest, public ::testing::WithParamInterface<WaitCase> {};

// The port never appears.
TEST_P(WaitRunsOut, AndTheCommandEnds) {
  const CommandResult result = Run({"read", "--port", kPort, "--wait", GetParam().seconds});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("porta inesistente"), std::string::npos) << result.err;
  EXPECT_EQ(host.Now(), GetParam().ends_at);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitRunsOut,
                         ::testing::Values(WaitCase{"Zero", "0", Instant{0}},
                                           WaitCase{"Decimals", "0.25", milliseconds(250)},
                                           WaitCase{"Whole", "2", milliseconds(2000)}),
                         test_names::CaseName<WaitCase>);

// The trace only watches: the command keeps its result, and says once why it stopped.
TEST_F(DeviceCommandTest, ATraceThatCanNoLongerBeWrittenIsToldOnce) {
  AttachDevice(kPort, {}, SampleEeprom());
  open_record = testing::DiskFullAfter(2);

  const CommandResult result = Run({"read", "--port", kPort, "--trace", "t.log"});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, ParameterFileText(testing::ImageOf(SampleEeprom())));
  const std::string message = "vardek: traccia interrotta: t.log (No space left on device)\n";
  const std::size_t told = result.err.find(message);
  EXPECT_NE(told, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(message, told + 1), std::string::npos) << "once";
}

TEST_F(DeviceCommandTest, WaitWithPortGoesOnAsSoonAsThePortExists) {
  const Instant appears = std::chrono::seconds(3) + milliseconds(50);
  AttachDevice(kPort, {}, SampleEeprom());
  Appears(kPort, appears);

  const CommandResult result = Run({"read", "--port", kPort, "--wait", "20"});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, ParameterFileText(testing::ImageOf(SampleEeprom())));
  const Instant probe = host.SimSerial().Sent().front().at;
  EXPECT_GE(probe, appears);
  EXPECT_LT(probe, appears + milliseconds(100)) << "looked for every tenth of a second";
}

TEST_F(DeviceCommandTest, TheTraceHasEveryByteEachBurstOnALine) {
  SimDeviceOptions unpaced;
  unpaced.paced = false;  // each answer in one burst
  SimDevice::Eeprom eeprom{};
  eeprom[0] = 12;
  AttachDevice(kPort, unpaced, eeprom);
  WriteImageFile("DEK.VAR", ParameterImage{});
  WriteFile("t.log", "an earlier line\n");

  const CommandResult result = Run({"diff", "--trace", "t.log", "--port", kPort});

  EXPECT_EQ(result.status, 3) << result.err;
  const Rows trace = Lines("t.log");
  ASSERT_EQ(trace.size(), 9U);
  EXPECT_EQ(trace[0], (std::vector<std::string>{"an", "earlier", "line"})) << "appended to";
  const std::string port = kPort;
  EXPECT_EQ(trace[1], (std::vector<std::string>{"2026-12-24T07:35:00.000Z", "+", port}));
  EXPECT_EQ(trace[2], (std::vector<std::string>{"2026-12-24T07:35:00.000Z", ">", "58", "|X|"}));
  EXPECT_EQ(trace[3], (std::vector<std::string>{"2026-12-24T07:35:00.005Z", "<", "45", "72", "72",
                                                "2E", "0D", "0A", "|Err...|"}));
  EXPECT_EQ(trace[4], (std::vector<std::string>{"2026-12-24T07:35:00.005Z", "-", port}));
  EXPECT_EQ(trace[6], (std::vector<std::string>{"2026-12-24T07:35:00.005Z", ">", "59", "|Y|"}));
  // "12", then 63 lines of "0" and the checksum 12, each ended by CR LF.
  const std::vector<std::string>& readout = trace[7];
  EXPECT_EQ(readout[1], "<");
  EXPECT_EQ(std::vector<std::string>(readout.begin() + 2, readout.begin() + 9),
            (std::vector<std::string>{"31", "32", "0D", "0A", "30", "0D", "0A"}));
  EXPECT_EQ(readout.size(), 2U + 4 + 63 * 3 + 4 + 1);
  EXPECT_EQ(readout.back(), "|12.." + Repeated("0..", 63) + "12..|");
  EXPECT_EQ(trace[8][1], "-");
}

TEST_F(DeviceCommandTest, DiffWarnsOfAFileThatIsNotExactOnTheCommandsStderr) {
  AttachDevice(kPort, {}, SampleEeprom());
  WriteFile("DEK.VAR", "1\r\n2\r\nx\r\n");

  const CommandResult result = Run({"diff", "--port", kPort});

  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.err.find("vardek: attenzione: DEK.VAR non contiene esattamente 64 numeri: ne "
                            "contiene 2 e un elemento che non e' un numero\n"),
            std::string::npos)
      << result.err;
}

TEST_F(DeviceCommandTest, TheTraceMarksAReceiveErrorWhereItCame) {
  SimDeviceOptions options;
  options.paced = false;
  options.readout_error_at = 1;
  AttachDevice(kPort, options, SampleEeprom());

  Run({"read", "--trace", "t.log", "--port", kPort});

  const Rows trace = UntimedLines("t.log");
  ASSERT_GE(trace.size(), 8U);
  EXPECT_EQ(trace[6], (std::vector<std::string>{"<", "30", "|0|"}));
  EXPECT_EQ(trace[7], (std::vector<std::string>{"!", "errore", "di", "ricezione"}));
}

TEST_F(DeviceCommandTest, PortsProbeSendsTheProbeToEachPortAndTracesIt) {
  namespace fs = std::filesystem;
  roots.dev = (fs::current_path() / "dev").string();
  roots.sysfs = (fs::current_path() / "sys").string();
  for (const std::string name : {"ttyACM0", "ttyUSB0"}) {
    fs::create_directories(fs::path(roots.dev));
    std::ofstream(fs::path(roots.dev) / name).put('\n');
    fs::create_directories(fs::path(roots.sysfs) / "class" / "tty" / name / "device" / "driver");
  }
  const std::string acm = roots.dev + "/ttyACM0";
  const std::string usb = roots.dev + "/ttyUSB0";
  SimDeviceOptions silent;
  silent.silent = true;
  AttachDevice(acm, silent, {});
  AttachDevice(usb, {}, SampleEeprom());

  const CommandResult result = Run({"ports", "--probe", "--trace", "t.log"});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, acm + "\t-\tno-answer\n" + usb + "\t-\tvardek\n");
  const Rows trace = UntimedLines("t.log");
  // The paced device's answer comes a byte at a time, up to the four of "Err.".
  ASSERT_EQ(trace.size(), 10U);
  EXPECT_EQ(trace[0], (std::vector<std::string>{"+", acm}));
  EXPECT_EQ(trace[1], (std::vector<std::string>{">", "58", "|X|"}));
  EXPECT_EQ(trace[2], (std::vector<std::string>{"-", acm}));
  EXPECT_EQ(trace[3], (std::vector<std::string>{"+", usb}));
  EXPECT_EQ(trace[5], (std::vector<std::string>{"<", "45", "|E|"}));
  EXPECT_EQ(trace[9], (std::vector<std::string>{"-", usb}));
}

}  // namespace
}  // namespace vardek
