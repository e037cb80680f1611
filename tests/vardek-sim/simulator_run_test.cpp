// vardek-sim itself on its pseudo-terminal: started as the program starts it, spoken to
// through the published link, ended by SIGTERM.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace vardek {
namespace {

using Clock = std::chrono::steady_clock;
// Generous, for a loaded machine; every wait ends as soon as the bytes are there.
constexpr std::chrono::seconds kPatience{10};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long>(0, left.count()));
}

// Reads from `fd` until `count` bytes have come or the patience is used up.
std::string ReadBytes(int fd, std::size_t count, std::chrono::seconds patience = kPatience) {
  const Clock::time_point deadline = Clock::now() + patience;
  std::string bytes;
  while (bytes.size() < count) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, MillisecondsLeft(deadline)) <= 0) break;
    char chunk[65536];
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

class SimulatorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardek-sim-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    link_ = (folder_ / "com1").string();
  }

  void TearDown() override {
    if (port_ >= 0) close(port_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_FALSE(std::filesystem::is_symlink(link_)) << "the link is left behind";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts the simulator with `options` after --link, waits for its ready line and opens
  // the port as the program does.
  void Start(std::vector<std::string> options) {
    options.insert(options.begin(), {VARDEK_SIM_BINARY, "--link", link_});
    std::vector<char*> argv;
    for (std::string& option : options) argv.push_back(option.data());
    argv.push_back(nullptr);
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    const std::string ready = ReadLine(out[0]);
    close(out[0]);
    ASSERT_EQ(ready.rfind("/dev/pts/", 0), 0U) << ready;
    port_ = open(link_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(port_, 0);
  }

  void Send(std::string_view bytes) {
    ASSERT_EQ(write(port_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  static std::string ReadLine(int fd) {
    std::string line;
    while (line.empty() || line.back() != '\n') {
      const std::string byte = ReadBytes(fd, 1);
      if (byte.empty()) break;
      line += byte;
    }
    return line;
  }

  std::filesystem::path folder_;
  std::string link_;
  pid_t pid_ = -1;
  int port_ = -1;
};

TEST_F(SimulatorRun, ProbeReplyWithItsEscapesAndTheWholeFloodReachTheProgram) {
  constexpr std::size_t kFlood = 5000;  // ten times the program's receive buffer
  Start({"--probe-reply", "OK\\r", "--flood=5000"});
  Send("X");
  const std::string expected = "OK\r" + std::string(kFlood, 'U');
  EXPECT_EQ(ReadBytes(port_, expected.size()), expected);
}

// A line of /proc/PID/status in kB ("VmRSS", "VmHWM").
long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// The flood is kept as one run and handed to the pseudo-terminal as it takes it: the
// simulator's memory grows by far less than the flood, not by ten times it.
TEST_F(SimulatorRun, ATenMegabyteFloodPassesWholeInLittleMemory) {
  constexpr std::size_t kFlood = 10'000'000;
  Start({"--flood=10000000"});
  const long before = StatusKb(pid_, "VmRSS");
  Send("X");
  const std::string expected = "Err.\r\n" + std::string(kFlood, 'U');
  EXPECT_TRUE(ReadBytes(port_, expected.size(), std::chrono::seconds(120)) == expected);
  const long peak = StatusKb(pid_, "VmHWM");
  EXPECT_LT(peak - before, 4 * 1024) << "kB more at the peak than before the flood";
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(peak, 20 * 1024) << "kB at the peak";
#endif
}

TEST_F(SimulatorRun, StoredWriteIsAcknowledgedAndRewritesTheEepromFile) {
  const std::string eeprom = (folder_ / "device.var").string();
  {
    std::ofstream file(eeprom, std::ios::binary);
    for (int i = 0; i < 64; ++i) file << "7\n";
  }
  Start({"--eeprom", eeprom});
  Send("Z05 B0\r");
  ASSERT_EQ(ReadBytes(port_, 1), "\x06");

  std::string expected;
  for (int i = 0; i < 64; ++i) expected += i == 5 ? "176\r\n" : "7\r\n";
  std::ifstream file(eeprom, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
  // Nothing but the file itself is left in the folder (no temporary file).
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"com1", "device.var"}));
}

}  // namespace
}  // namespace vardek
