#include "link/readout.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "app/screen_link.hpp"
#include "case_name.hpp"
#include "host/fatal_error.hpp"
#include "link_test_support.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::Padded;

constexpr Instant kPause = kTick * 36;

const std::vector<std::string> kRightTry = {"Richiesta dati Eeprom", " Attesa dati",
                                            "Esamina dati ricevuti", " Checksum dati corretta"};
const std::vector<std::string> kWrongTry = {"Richiesta dati Eeprom", " Attesa dati",
                                            "Esamina dati ricevuti",
                                            " Checksum dati errata ritenta"};

SimDevice::Eeprom SampleEeprom() {
  SimDevice::Eeprom eeprom{};
  for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i * 37 + 5);
  return eeprom;
}

std::int16_t Checksum(const SimDevice::Eeprom& eeprom) {
  std::uint8_t checksum = 0;
  for (const std::uint8_t byte : eeprom) checksum ^= byte;
  return checksum;
}

class ReadoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Screen().SetScrollRegion(3, 25);
    state.DevicePort = 1;
  }

  void Attach(SimDeviceOptions options, SimDevice::Eeprom eeprom) {
    device.emplace(std::move(options), eeprom);
    host.SimSerial().Attach(state.DevicePort, &*device);
  }

  void ExpectRows(const std::vector<std::vector<std::string>>& tries) {
    int row = 3;
    for (const auto& lines : tries) {
      for (const std::string& line : lines) {
        EXPECT_EQ(host.Screen().RowText(row), Padded(line)) << "row " << row;
        ++row;
      }
    }
    EXPECT_EQ(host.Screen().RowText(row), Padded("")) << "row " << row;
  }

  void ExpectImage(const SimDevice::Eeprom& eeprom, std::int16_t checksum) {
    for (std::size_t i = 0; i < eeprom.size(); ++i) EXPECT_EQ(state.DeviceImage[i], eeprom[i]) << i;
    EXPECT_EQ(state.DeviceImage[64], checksum);
  }

  SimHost host;
  ProgramState state;
  std::optional<SimDevice> device;
};

class LineEnds : public ReadoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LineEnds, RightChecksumAtTheFirstTry) {
  SimDeviceOptions options;
  options.line_feed_after_cr = GetParam();
  SimDevice::Eeprom eeprom{};
  eeprom[0] = 1;
  eeprom[1] = 2;
  eeprom[2] = 3;
  Attach(options, eeprom);

  ReadDeviceImage(state, host);

  ExpectImage(eeprom, 0);  // 1 xor 2 xor 3
  EXPECT_EQ(state.ChecksumOk, -1);
  EXPECT_EQ(state.FailedTries, 0);
  EXPECT_EQ(state.ComputedChecksum, 0);
  ExpectRows({kRightTry});
  EXPECT_EQ(device->ReadRequestCount(), 1);
  EXPECT_EQ(host.SimSerial().SentTo(1), "Y");
  EXPECT_EQ(host.Now(), 2 * kPause);
  EXPECT_FALSE(host.Serial().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(CrLfAndCrAlone, LineEnds, ::testing::Bool());

TEST_F(ReadoutTest, AnAllZeroEepromReadsAsZeros) {
  Attach({}, SimDevice::Eeprom{});
  state.DeviceImage.fill(9);
  ReadDeviceImage(state, host);
  for (std::size_t i = 0; i <= 64; ++i) EXPECT_EQ(state.DeviceImage[i], 0) << i;
  EXPECT_EQ(state.ChecksumOk, -1);
  EXPECT_EQ(state.DeviceImage[65], 9);  // beyond the read-out: untouched
}

struct TriesCase {
  const char* name;
  int wrong_tries;
  int requests;
  std::int16_t checksum_ok;
};

void PrintTo(const TriesCase& c, std::ostream* os) {
  *os << c.name;
}

class Tries : public ReadoutTest, public ::testing::WithParamInterface<TriesCase> {};

TEST_P(Tries, RetryUpToThreeTimesOnFreshlyOpenedPorts) {
  const TriesCase& c = GetParam();
  SimDeviceOptions options;
  options.wrong_checksum_tries = c.wrong_tries;
  const SimDevice::Eeprom eeprom = SampleEeprom();
  Attach(options, eeprom);

  ReadDeviceImage(state, host);

  EXPECT_EQ(device->ReadRequestCount(), c.requests);
  EXPECT_EQ(host.SimSerial().SentTo(1), std::string(static_cast<std::size_t>(c.requests), 'Y'));
  EXPECT_EQ(host.SimSerial().OpenCount(1), c.requests);
  EXPECT_EQ(host.SimSerial().CloseCount(1), c.requests);
  EXPECT_EQ(state.ChecksumOk, c.checksum_ok);
  EXPECT_EQ(state.FailedTries, std::min(c.wrong_tries, 3));
  EXPECT_EQ(state.ComputedChecksum, Checksum(eeprom));
  // The values of the last try, its checksum as sent.
  const bool last_wrong = c.checksum_ok == 0;
  ExpectImage(eeprom, static_cast<std::int16_t>(Checksum(eeprom) ^ (last_wrong ? 0xFF : 0)));
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(c.requests), kWrongTry);
  if (!last_wrong) rows.back() = kRightTry;
  ExpectRows(rows);
  EXPECT_EQ(host.Now(), (c.requests + 1) * kPause);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tries,
                         ::testing::Values(TriesCase{"RightAtSecond", 1, 2, -1},
                                           TriesCase{"RightAtThird", 2, 3, -1},
                                           TriesCase{"NeverRight", 3, 3, 0},
                                           TriesCase{"NeverRightAtAll", 10, 3, 0}),
                         test_names::CaseName<TriesCase>);

TEST_F(ReadoutTest, ADeviceThatStopsMidwayFailsEveryTryInBoundedTime) {
  SimDeviceOptions options;
  options.readout_lines = 30;
  const SimDevice::Eeprom eeprom = SampleEeprom();
  Attach(options, eeprom);
  state.DeviceImage.fill(9);

  ReadDeviceImage(state, host);

  EXPECT_EQ(state.ChecksumOk, 0);
  EXPECT_EQ(state.FailedTries, 3);
  EXPECT_EQ(device->ReadRequestCount(), 3);
  ExpectRows({kWrongTry, kWrongTry, kWrongTry});
  for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(state.DeviceImage[i], eeprom[i]) << i;
  for (std::size_t i = 30; i <= 64; ++i) EXPECT_EQ(state.DeviceImage[i], 0) << i;
  // Each try waits two seconds for its missing line.
  EXPECT_EQ(host.Now(), 4 * kPause + 3 * seconds(2));
}

TEST_F(ReadoutTest, ASilentDeviceNeverPassesAsAnEepromOfZeros) {
  SimDeviceOptions options;
  options.silent = true;
  Attach(options, SimDevice::Eeprom{});

  ReadDeviceImage(state, host);

  EXPECT_EQ(state.ChecksumOk, 0);
  EXPECT_EQ(state.FailedTries, 3);
  ExpectRows({kWrongTry, kWrongTry, kWrongTry});
  EXPECT_EQ(host.Now(), 4 * kPause + 3 * seconds(2));
}

TEST_F(ReadoutTest, LinesWithoutANumberReadAsZeros) {
  testing::ScriptedPeer noise;
  std::string lines;
  for (int i = 0; i < 65; ++i) lines += "??\r\n";
  noise.At(milliseconds(10), lines);
  host.SimSerial().Attach(state.DevicePort, &noise);
  state.DeviceImage.fill(9);

  ReadDeviceImage(state, host);

  EXPECT_EQ(state.ChecksumOk, -1);
  ExpectImage(SimDevice::Eeprom{}, 0);
  ExpectRows({kRightTry});
}

TEST_F(ReadoutTest, AKeyShortensThePauseButTheLinesAreAllRead) {
  const SimDevice::Eeprom eeprom = SampleEeprom();
  Attach({}, eeprom);
  host.PressAt(milliseconds(10), 'a');

  ReadDeviceImage(state, host);

  EXPECT_EQ(state.ChecksumOk, -1);
  ExpectImage(eeprom, Checksum(eeprom));
  EXPECT_LT(host.Now(), 2 * kPause);
  EXPECT_EQ(host.Keys().ReadKey(), 'a');
}

TEST_F(ReadoutTest, NothingHappensWithoutADevice) {
  state.DevicePort = 0;
  ReadDeviceImage(state, host);
  ExpectRows({});
  EXPECT_EQ(host.Now(), Instant{0});
  EXPECT_EQ(host.SimSerial().OpenCount(1) + host.SimSerial().OpenCount(2), 0);
}

struct FatalCase {
  const char* name;
  std::function<void(SimDeviceOptions&)> fault;
  const char* message;
};

void PrintTo(const FatalCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUpFault : public ReadoutTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(StartUpFault, EndsTheProgram) {
  state.DevicePort = 2;
  SimDeviceOptions options;
  GetParam().fault(options);
  Attach(options, SampleEeprom());
  try {
    ReadDeviceImage(state, host);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
    EXPECT_EQ(error.Subject(), "COM2");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpFault,
                         ::testing::Values(FatalCase{"ReceiveError",
                                                     [](SimDeviceOptions& o) {
                                                       o.line_fault =
                                                           SimDeviceOptions::LineFault::kBreak;
                                                     },
                                                     "Errore di I/O su periferica"},
                                           FatalCase{"Overflow",
                                                     [](SimDeviceOptions& o) {
                                                       o.flood_bytes = 600;
                                                       o.paced = false;
                                                     },
                                                     "Overflow nel buffer di comunicazione"}),
                         test_names::CaseName<FatalCase>);

TEST_F(ReadoutTest, APortGoneBeforeTheReadOutEndsTheProgram) {
  host.SimSerial().SetMissing(1, "porta inesistente");
  try {
    ReadDeviceImage(state, host);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.Message(), "Periferica non disponibile");
    EXPECT_EQ(error.Subject(), "COM1");
    EXPECT_EQ(error.Detail(), "porta inesistente");
  }
}

struct CompareCase {
  const char* name;
  std::size_t index;  // where the working image differs
  std::int16_t images_equal;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << c.name;
}

class Compare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compare, LooksAtIndicesZeroToSixtyThree) {
  ProgramState state;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    state.WorkingImage[i] = static_cast<std::int16_t>(i * 3);
    state.DeviceImage[i] = static_cast<std::int16_t>(i * 3);
  }
  state.WorkingImage[GetParam().index] = -1;
  CompareImages(state);
  EXPECT_EQ(state.ImagesEqual, GetParam().images_equal);
}

INSTANTIATE_TEST_SUITE_P(Cases, Compare,
                         ::testing::Values(CompareCase{"First", 0, 0}, CompareCase{"Middle", 31, 0},
                                           CompareCase{"Last", 63, 0},
                                           CompareCase{"ChecksumOnly", 64, -1},
                                           CompareCase{"BeyondTheImage", 70, -1}),
                         test_names::CaseName<CompareCase>);

}  // namespace
}  // namespace vardek
