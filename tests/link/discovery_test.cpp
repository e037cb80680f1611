#include "link/discovery.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

#include "app/screen_link.hpp"
#include "case_name.hpp"
#include "host/fatal_error.hpp"
#include "link_test_support.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using testing::Padded;

constexpr Instant kPause = kTick * 36;

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Screen().SetScrollRegion(3, 25);
    host.Screen().Print("left from before");
  }

  void ExpectRows(const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = 3 + static_cast<int>(i);
      EXPECT_EQ(host.Screen().RowText(row), Padded(rows[i])) << "row " << row;
    }
    EXPECT_EQ(host.Screen().RowText(3 + static_cast<int>(rows.size())), Padded(""));
  }

  SimHost host;
  ProgramState state;
};

struct ProbeCase {
  const char* name;
  std::optional<std::string> reply;  // none: the device stays silent
  bool found;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.name;
}

class ProbeReply : public DiscoveryTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeReply, DecidesWhetherTheDeviceAnswered) {
  SimDeviceOptions options;
  options.silent = !GetParam().reply;
  options.probe_reply = GetParam().reply.value_or("");
  SimDevice device(options);
  host.SimSerial().Attach(1, &device);

  FindDevice(state, host);

  EXPECT_EQ(state.DevicePort, GetParam().found ? 1 : 0);
  // One probe byte alone, on a port opened and closed again.
  EXPECT_EQ(device.ReceivedBytes(), "X");
  EXPECT_EQ(host.SimSerial().SentTo(1), "X");
  EXPECT_EQ(host.SimSerial().OpenCount(1), 1);
  EXPECT_EQ(host.SimSerial().CloseCount(1), 1);
  EXPECT_FALSE(host.Serial().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeReply,
                         ::testing::Values(ProbeCase{"ErrDot", "Err.", true},
                                           ProbeCase{"ErrDotCrLf", "Err.\r\n", true},
                                           ProbeCase{"ErrDotAndMore", "Err. 42 ready", true},
                                           ProbeCase{"ErrOnly", "Err", false},
                                           ProbeCase{"Capitals", "ERR.", false},
                                           ProbeCase{"LineFeedFirst", "\nErr.", false},
                                           ProbeCase{"Nothing", std::nullopt, false}),
                         test_names::CaseName<ProbeCase>);

struct SearchCase {
  const char* name;
  bool device_on_com1;
  bool device_on_com2;
  std::optional<std::string> com1_missing;  // the cause given for a COM1 that cannot open
  std::vector<std::string> rows;
  int device_port;
  Instant duration;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

class Search : public DiscoveryTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, ShowsTheSearchAndSetsDevicePort) {
  const SearchCase& c = GetParam();
  SimDevice com1;
  SimDevice com2;
  if (c.device_on_com1) host.SimSerial().Attach(1, &com1);
  if (c.device_on_com2) host.SimSerial().Attach(2, &com2);
  if (c.com1_missing) host.SimSerial().SetMissing(1, *c.com1_missing);

  FindDevice(state, host);

  ExpectRows(c.rows);
  EXPECT_EQ(state.DevicePort, c.device_port);
  EXPECT_EQ(host.Now(), c.duration);
  EXPECT_FALSE(host.Serial().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(SearchCase{"Com1Only",
                                 true,
                                 false,
                                 std::nullopt,
                                 {"Ricerca VARDEK su COM1: ", "         VARDEK trovato",
                                  "Ricerca VARDEK su COM2: "},
                                 1,
                                 3 * kPause},
                      SearchCase{"Both",
                                 true,
                                 true,
                                 std::nullopt,
                                 {"Ricerca VARDEK su COM1: ", "         VARDEK trovato",
                                  "Ricerca VARDEK su COM2: ", "         VARDEK trovato"},
                                 2,
                                 3 * kPause},
                      SearchCase{"None",
                                 false,
                                 false,
                                 std::nullopt,
                                 {"Ricerca VARDEK su COM1: ", "Ricerca VARDEK su COM2: ",
                                  "          Nessuna risposta ricevuta"},
                                 0,
                                 3 * kPause},
                      SearchCase{"Com1MissingWithCause",
                                 false,
                                 true,
                                 "porta inesistente",
                                 {"Ricerca VARDEK su COM1: ",
                                  "         Periferica non disponibile (porta inesistente)",
                                  "Ricerca VARDEK su COM2: ", "         VARDEK trovato"},
                                 2,
                                 2 * kPause},
                      SearchCase{
                          "Com1MissingWithoutCause",
                          false,
                          false,
                          "",
                          {"Ricerca VARDEK su COM1: ", "         Periferica non disponibile",
                           "Ricerca VARDEK su COM2: ", "          Nessuna risposta ricevuta"},
                          0,
                          2 * kPause}),
    test_names::CaseName<SearchCase>);

TEST_F(DiscoveryTest, ALongCauseStaysOnItsRow) {
  host.SimSerial().SetMissing(2, std::string(100, 'x'));
  FindDevice(state, host);
  EXPECT_EQ(host.Screen().RowText(5),
            "         Periferica non disponibile (" + std::string(43, 'x'));
  EXPECT_EQ(host.Screen().RowText(6), Padded("          Nessuna risposta ricevuta"));
}

TEST_F(DiscoveryTest, AKeyEndsTheProbesPauseAndStaysInTheBuffer) {
  SimDevice device;
  host.SimSerial().Attach(1, &device);
  // The answer is still on its way when the key comes.
  host.PressAt(milliseconds(2), keys::kEnter);

  FindDevice(state, host);

  EXPECT_EQ(state.DevicePort, 0);
  EXPECT_EQ(host.Screen().RowText(5), Padded("          Nessuna risposta ricevuta"));
  // The later pauses run their full length.
  EXPECT_EQ(host.Now(), milliseconds(2) + 2 * kPause);
  EXPECT_EQ(host.Keys().ReadKey(), keys::kEnter);
}

TEST_F(DiscoveryTest, AReceiveErrorDuringTheProbeEndsTheProgram) {
  SimDeviceOptions options;
  options.line_fault = SimDeviceOptions::LineFault::kFraming;
  SimDevice device(options);
  host.SimSerial().Attach(2, &device);
  try {
    FindDevice(state, host);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.Message(), "Errore di I/O su periferica");
    EXPECT_EQ(error.Subject(), "COM2");
  }
}

}  // namespace
}  // namespace vardek
