#include "host/posix/posix_serial_line.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace vardek {
namespace {

using std::chrono::steady_clock;

// Waits on the OS for the pseudo-terminal, never longer than this.
constexpr auto kPatience = std::chrono::seconds(5);

int MillisecondsLeft(steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A pseudo-terminal pair: the test holds the master (the device's end), the line under
// test opens the slave as COM1.
class PosixSerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_path_ = ptsname(master_);
  }
  void TearDown() override { CloseMaster(); }

  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  PortPaths Paths() const { return PortPaths{slave_path_, "/nonexistent/vardek-com2"}; }

  // The slave's settings, as seen through the master.
  termios SlaveSettings() const {
    termios settings{};
    EXPECT_EQ(tcgetattr(master_, &settings), 0);
    return settings;
  }

  void WriteMaster(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the line sent, once `count` bytes have come or the patience ran out.
  std::string ReadMaster(std::size_t count) {
    std::string got;
    const auto deadline = steady_clock::now() + kPatience;
    while (got.size() < count) {
      pollfd readable{master_, POLLIN, 0};
      if (poll(&readable, 1, MillisecondsLeft(deadline)) <= 0) break;
      char chunk[256];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Whether anything written to the slave is waiting on the master now (the master does
  // not block; a hang-up of the slave is no byte).
  bool MasterHasBytes() const {
    char byte = 0;
    return read(master_, &byte, 1) > 0;
  }

  // Runs the host's part: polls the line's descriptor and services it, until `done`.
  template <typename Done>
  void ServiceUntil(PosixSerialLine& line, Done done) {
    const auto deadline = steady_clock::now() + kPatience;
    while (!done() && line.PollDescriptor() >= 0) {
      pollfd port{line.PollDescriptor(), POLLIN, 0};
      if (poll(&port, 1, MillisecondsLeft(deadline)) <= 0) break;
      line.Service(port.revents);
    }
  }

  int master_ = -1;
  std::string slave_path_;
};

TEST_F(PosixSerialLineTest, OpensRawAt2400BaudWithoutFlowControl) {
  PosixSerialLine line(Paths());
  const PortOpenResult result = line.Open(1);
  ASSERT_TRUE(result.opened) << result.cause;
  EXPECT_TRUE(line.IsOpen());
  EXPECT_GE(line.PollDescriptor(), 0);

  const termios s = SlaveSettings();
  EXPECT_EQ(cfgetispeed(&s), B2400);
  EXPECT_EQ(cfgetospeed(&s), B2400);
  EXPECT_EQ(s.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(s.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(s.c_cflag & (CLOCAL | CREAD | HUPCL), static_cast<tcflag_t>(CLOCAL | CREAD | HUPCL));
  EXPECT_EQ(s.c_iflag &
                (IXON | IXOFF | IXANY | ISTRIP | IGNBRK | BRKINT | IGNPAR | ICRNL | INLCR | IGNCR),
            0u);
  EXPECT_EQ(s.c_iflag & (INPCK | PARMRK), static_cast<tcflag_t>(INPCK | PARMRK));
  EXPECT_EQ(s.c_oflag & OPOST, 0u);
  EXPECT_EQ(s.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(s.c_cc[VMIN], 1);
  EXPECT_EQ(s.c_cc[VTIME], 0);
}

TEST_F(PosixSerialLineTest, SendsEveryByteUnchanged) {
  PosixSerialLine line(Paths());
  ASSERT_TRUE(line.Open(1).opened);
  const std::string bytes("Z0A B0\r\x1a\n\xff\x00\x11\x13X", 14);
  ASSERT_TRUE(line.Send(Bytes(bytes)));
  EXPECT_EQ(ReadMaster(bytes.size()), bytes);
}

TEST_F(PosixSerialLineTest, ReceivedBytesArriveUnchangedAfterService) {
  PosixSerialLine line(Paths());
  ASSERT_TRUE(line.Open(1).opened);
  const std::string bytes("Err.\r\n\x1a\xff\x00\x11\x13\xff\xff", 13);
  WriteMaster(bytes);
  ServiceUntil(line, [&] { return line.Received().Count() >= bytes.size(); });
  EXPECT_EQ(line.Received().TakeAll(), bytes);
  EXPECT_FALSE(line.Received().Faulty());
}

TEST_F(PosixSerialLineTest, OpeningDropsWhatArrivedBefore) {
  WriteMaster("stale");
  PosixSerialLine line(Paths());
  ASSERT_TRUE(line.Open(1).opened);
  WriteMaster("!");
  ServiceUntil(line, [&] { return line.Received().Contains('!'); });
  EXPECT_EQ(line.Received().TakeAll(), "!");
}

TEST_F(PosixSerialLineTest, APortInUseIsRefusedUntilItIsClosed) {
  PosixSerialLine first(Paths());
  ASSERT_TRUE(first.Open(1).opened);
  {
    PosixSerialLine second(Paths());
    const PortOpenResult refused = second.Open(1);
    EXPECT_FALSE(refused.opened);
    EXPECT_EQ(refused.cause, "in uso da un altro programma");
    EXPECT_FALSE(second.IsOpen());
  }
  // The refused attempt left the first line working.
  ASSERT_TRUE(first.Send(Bytes("X")));
  EXPECT_EQ(ReadMaster(1), "X");

  first.Close();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(first.PollDescriptor(), -1);
  PosixSerialLine third(Paths());
  EXPECT_TRUE(third.Open(1).opened);
}

TEST_F(PosixSerialLineTest, TheDestructorReleasesThePort) {
  { PosixSerialLine(Paths()).Open(1); }
  PosixSerialLine line(Paths());
  EXPECT_TRUE(line.Open(1).opened);
}

TEST_F(PosixSerialLineTest, PortsThatCannotServeAreNamed) {
  struct Case {
    std::string path;
    const char* cause;
  };
  const Case cases[] = {
      {"/nonexistent/vardek-com1", "porta inesistente"},
      {"", "porta inesistente"},
      {"/dev/null", "non e' una porta seriale"},
  };
  for (const Case& c : cases) {
    PosixSerialLine line(PortPaths{c.path, slave_path_});
    const PortOpenResult result = line.Open(1);
    EXPECT_FALSE(result.opened) << c.path;
    EXPECT_EQ(result.cause, c.cause) << c.path;
    EXPECT_FALSE(line.IsOpen()) << c.path;
    EXPECT_EQ(line.PollDescriptor(), -1) << c.path;
  }
}

// Nothing reached the far end and no setting changed: the terminal was left alone.
void ExpectUntouched(const termios& before, const termios& after) {
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(PosixSerialLineTest, TheProgramsOwnTerminalOnAStandardStreamIsRefusedUntouched) {
  const int own_terminal = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(own_terminal, 0);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    const termios before = SlaveSettings();
    // The pseudo-terminal stands as the program's terminal on this stream only.
    const int saved = dup(stream);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(own_terminal, stream), stream);
    PortOpenResult result;
    {
      PosixSerialLine line(Paths());
      result = line.Open(1);
    }
    dup2(saved, stream);
    close(saved);

    EXPECT_FALSE(result.opened) << "stream " << stream;
    EXPECT_EQ(result.cause, "e' il terminale del programma") << "stream " << stream;
    ExpectUntouched(before, SlaveSettings());
    EXPECT_FALSE(MasterHasBytes()) << "stream " << stream;
  }
  close(own_terminal);
}

// In a child of its own session whose controlling terminal is the pseudo-terminal, with
// the standard streams elsewhere: the terminal is refused by its own name and as
// /dev/tty. The exit status says which check failed.
TEST_F(PosixSerialLineTest, TheControllingTerminalIsRefusedByAnyName) {
  const termios before = SlaveSettings();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, stream);
    if (setsid() < 0) _exit(10);
    const int terminal = open(slave_path_.c_str(), O_RDWR);
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) < 0) _exit(11);
    PosixSerialLine line(PortPaths{slave_path_, "/dev/tty"});
    for (const int port : {1, 2}) {
      const PortOpenResult result = line.Open(port);
      if (result.opened || result.cause != "e' il terminale del programma") _exit(port);
    }
    _exit(0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: by its name, 2: as /dev/tty, 10 and 11: set-up";
  ExpectUntouched(before, SlaveSettings());
  EXPECT_FALSE(MasterHasBytes());
}

TEST_F(PosixSerialLineTest, CloseGivesBackThePortsOwnSettingsWithHangUpOnClose) {
  const termios before = SlaveSettings();
  PosixSerialLine line(Paths());
  ASSERT_TRUE(line.Open(1).opened);
  line.Close();
  const termios after = SlaveSettings();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag | HUPCL);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(PosixSerialLineTest, AFarEndThatGoesAwayEndsTheLineAndItsDescriptor) {
  PosixSerialLine line(Paths());
  ASSERT_TRUE(line.Open(1).opened);
  WriteMaster("Err");
  ServiceUntil(line, [&] { return line.Received().Count() == 3; });
  CloseMaster();

  ServiceUntil(line, [&] { return line.Received().LineGone(); });
  EXPECT_TRUE(line.Received().LineGone());
  // Nothing left to poll, so the host cannot spin on a dead descriptor.
  EXPECT_EQ(line.PollDescriptor(), -1);
  // The port stays open for the program until it closes it, and what came is kept.
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(line.Received().TakeAll(), "Err");
  EXPECT_FALSE(line.Send(Bytes("X")));
  line.Service(0);
  line.Close();
  EXPECT_FALSE(line.IsOpen());
}

}  // namespace
}  // namespace vardek
