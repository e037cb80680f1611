#include "link/serial_port.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "case_name.hpp"
#include "host/fatal_error.hpp"
#include "link_test_support.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::ScriptedPeer;

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SimSerial().Attach(2, &peer);
    ASSERT_TRUE(OpenPort(host, 2).opened);
  }

  SimHost host;
  ProgramState state;
  ScriptedPeer peer;
};

TEST_F(SerialPortTest, OpenAndCloseTellWhichPortIsOpen) {
  EXPECT_EQ(host.Serial().PortNumber(), 2);
  ClosePort(host);
  EXPECT_EQ(host.Serial().PortNumber(), 0);
  EXPECT_FALSE(host.Serial().IsOpen());

  host.SimSerial().SetMissing(1, "porta inesistente");
  const PortOpenResult result = OpenPort(host, 1);
  EXPECT_FALSE(result.opened);
  EXPECT_EQ(result.cause, "porta inesistente");
  EXPECT_EQ(host.Serial().PortNumber(), 0);
}

TEST_F(SerialPortTest, SendTextSendsTheBytesUnchanged) {
  const std::string bytes("Z\x1A\0\r", 4);
  EXPECT_TRUE(SendText(host, bytes));
  EXPECT_EQ(host.SimSerial().SentTo(2), bytes);
  ClosePort(host);
  EXPECT_FALSE(SendText(host, "X"));
}

TEST_F(SerialPortTest, ReadLineDropsNulsAndKeepsLineFeeds) {
  using namespace std::string_literals;
  peer.At(milliseconds(1), "1\0002\r\n34\r"s);
  EXPECT_EQ(ReadLine(host, seconds(2)), std::optional<std::string>("12"));
  EXPECT_EQ(ReadLine(host, seconds(2)), std::optional<std::string>("\n34"));
}

TEST_F(SerialPortTest, ReadLineWaitsForTheCarriageReturn) {
  peer.At(milliseconds(300), "25");
  peer.At(milliseconds(1500), "5\r7");
  EXPECT_EQ(ReadLine(host, seconds(2)), std::optional<std::string>("255"));
  EXPECT_EQ(host.Now(), milliseconds(1500));
  EXPECT_EQ(WaitingCount(host), 1U);
  // Waiting is left to the host: one wait per arrival, no polling.
  EXPECT_LE(host.WaitCount(), 3U);
}

TEST_F(SerialPortTest, ReadLineGivesUpAtItsDeadline) {
  peer.At(milliseconds(100), "12");
  peer.At(seconds(3), "\r");
  EXPECT_EQ(ReadLine(host, seconds(2)), std::nullopt);
  EXPECT_EQ(host.Now(), seconds(2));
}

TEST_F(SerialPortTest, ReadWaitingTakesWhatWaitsAndNeverWaits) {
  EXPECT_EQ(ReadWaiting(host), "");
  peer.At(milliseconds(10), "Err");
  peer.At(milliseconds(20), ".");
  host.WaitUntil(milliseconds(15), [] { return false; });
  EXPECT_EQ(WaitingCount(host), 3U);
  EXPECT_EQ(ReadWaiting(host), "Err");
  EXPECT_EQ(host.Now(), milliseconds(15));
  host.WaitUntil(milliseconds(25), [] { return false; });
  DiscardInput(state, host);
  EXPECT_EQ(state.ReplyText, ".");
  EXPECT_EQ(WaitingCount(host), 0U);
}

struct FaultCase {
  const char* name;
  std::function<void(ReceiveBuffer&)> fault;
  const char* message;
  PortFault kind;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class SerialPortFault : public SerialPortTest, public ::testing::WithParamInterface<FaultCase> {};

void ExpectFatal(const std::function<void()>& read, const char* message) {
  try {
    read();
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.Message(), message);
    EXPECT_EQ(error.Subject(), "COM2");
  }
}

TEST_P(SerialPortFault, ReadsEndTheProgram) {
  const FaultCase& c = GetParam();
  peer.Do(milliseconds(10), c.fault);
  host.WaitUntil(milliseconds(20), [] { return false; });
  EXPECT_EQ(PendingFault(host), c.kind);
  // Counting what waits reports nothing.
  EXPECT_NO_THROW(WaitingCount(host));
  ExpectFatal([&] { ReadWaiting(host); }, c.message);
  ExpectFatal([&] { ReadLine(host, seconds(2)); }, c.message);
}

ReceiveBuffer& Flood(ReceiveBuffer& line) {
  for (std::size_t i = 0; i <= ReceiveBuffer::kCapacity; ++i) line.Push('1');
  return line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialPortFault,
    ::testing::Values(FaultCase{"ReceiveError",
                                [](ReceiveBuffer& line) {
                                  line.MarkReceiveError();
                                  line.Push('E');
                                },
                                "Errore di I/O su periferica", PortFault::kReceiveError},
                      FaultCase{"Overflow", [](ReceiveBuffer& line) { Flood(line); },
                                "Overflow nel buffer di comunicazione", PortFault::kOverflow},
                      FaultCase{"LineGone", [](ReceiveBuffer& line) { line.MarkLineGone(); },
                                "Errore di I/O su periferica", PortFault::kLineGone}),
    test_names::CaseName<FaultCase>);

TEST_F(SerialPortTest, AReceiveErrorIsReportedOnceBytesWait) {
  peer.Do(milliseconds(10), [](ReceiveBuffer& line) { line.MarkReceiveError(); });
  peer.At(seconds(1), "7\r");
  host.WaitUntil(milliseconds(20), [] { return false; });
  EXPECT_EQ(PendingFault(host), PortFault::kNone);
  EXPECT_EQ(ReadWaiting(host), "");
  ExpectFatal([&] { ReadLine(host, seconds(2)); }, "Errore di I/O su periferica");
  EXPECT_EQ(host.Now(), seconds(1));
}

TEST_F(SerialPortTest, AClosedPortHasNothingToReport) {
  host.Serial().Received().MarkLineGone();
  ClosePort(host);
  EXPECT_EQ(PendingFault(host), PortFault::kNone);
  EXPECT_EQ(WaitingCount(host), 0U);
  EXPECT_EQ(ReadWaiting(host), "");
}

}  // namespace
}  // namespace vardek
