#include "host/posix/line_host.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <string>
#include <thread>

namespace vardek {
namespace {

using std::chrono::milliseconds;

// A signal that comes while one is already kept is taken from the pipe too: the wait
// sleeps to its deadline instead of waking at once, over and over.
TEST(LineHost, ASecondSignalWhileDeferredLeavesTheWaitAsleep) {
  LineHost host(PortPaths{"/nonexistent/vardek-com1", "/nonexistent/vardek-com2"});
  host.DeferSignals(true);
  std::raise(SIGTERM);
  ASSERT_EQ(host.PendingSignal(), SIGTERM);
  std::raise(SIGINT);

  const std::clock_t cpu_before = std::clock();
  host.WaitUntil(host.Now() + milliseconds(200), [] { return false; });
  const double cpu_seconds = static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;

  EXPECT_LT(cpu_seconds, 0.1);
  EXPECT_EQ(host.PendingSignal(), SIGTERM) << "the first signal is the one kept";
}

// The far end sends a line at the pace of 2400 baud; the reader expects all of it.
TEST(LineHost, AnExpectedAnswerWakesTheReaderAFewTimesNotOnceAByte) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  LineHost host(PortPaths{ptsname(master), ""});
  ASSERT_TRUE(host.Serial().Open(1).opened);

  const std::string line = "12345678901234567890\r";
  std::thread device([master, &line] {
    for (const char byte : line) {
      std::this_thread::sleep_for(kLineByteTime);
      ASSERT_EQ(::write(master, &byte, 1), 1);
    }
  });
  host.Serial().Received().Expect(line.size());
  int checks = 0;
  host.WaitUntil(host.Now() + std::chrono::seconds(5), [&host, &checks] {
    ++checks;
    return host.Serial().Received().Contains('\r');
  });
  device.join();

  EXPECT_EQ(host.Serial().Received().TakeAll(), line);
  EXPECT_LE(checks, 5) << "woken once a byte";
  host.Serial().Close();
  ::close(master);
}

}  // namespace
}  // namespace vardek
