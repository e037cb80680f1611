#include "host/posix/uucp_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/posix/posix_serial_line.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

TEST(UucpLockOwner, ReadsTheAsciiAndTheBinaryForms) {
  std::int32_t binary = 4321;
  std::string binary_text(sizeof binary, '\0');
  std::memcpy(binary_text.data(), &binary, sizeof binary);
  const std::vector<std::pair<std::string, std::optional<pid_t>>> cases = {
      {"      1234\n", 1234},
      {"1234", 1234},
      {"  77 \n", 77},
      {binary_text, 4321},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"abc\n", std::nullopt},
      {"12ab\n", std::nullopt},
      {"0\n", std::nullopt},
      {"-5\n", std::nullopt},
      {"99999999999999999999\n", std::nullopt},
  };
  for (const auto& [text, owner] : cases) {
    EXPECT_EQ(UucpLockOwner(text), owner) << ::testing::PrintToString(text);
  }
}

TEST(UucpLockNames, CoverThePathItsDeviceAndTheDeviceBelowDev) {
  EXPECT_EQ(UucpLockNames("/dev/ttyS0"), (std::vector<std::string>{"LCK..ttyS0"}));
  // Present on every Linux system with devpts.
  EXPECT_EQ(UucpLockNames("/dev/pts/ptmx"),
            (std::vector<std::string>{"LCK..ptmx", "LCK..pts_ptmx"}));
  EXPECT_EQ(UucpLockNames("/nonexistent/ttyUSB9"), (std::vector<std::string>{"LCK..ttyUSB9"}));
}

class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vardek-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    folders_[0] = folder_;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(fs::path(folder_) / name, std::ios::binary) << text;
  }
  std::optional<pid_t> Live(const std::string& path) { return LiveUucpLock(path, folders_); }

  std::string folder_;
  std::string_view folders_[1];
};

// A process id that named a process a moment ago and names none now.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(LockFolder, ALiveOwnerHoldsThePort) {
  Write("LCK..ttyS0", std::to_string(::getpid()) + "\n");
  EXPECT_EQ(Live("/dev/ttyS0"), ::getpid());
  // Process 1 lives under another user for an unprivileged test (EPERM): still live.
  Write("LCK..ttyS1", "         1\n");
  EXPECT_EQ(Live("/dev/ttyS1"), 1);
}

TEST_F(LockFolder, StaleUnreadableAndForeignFilesAreIgnored) {
  Write("LCK..ttyS0", std::to_string(GonePid()) + "\n");
  Write("LCK..ttyS1", "garbage\n");
  fs::create_directory(fs::path(folder_) / "LCK..ttyS2");
  Write("LCK..ttyS3", std::string(200, '1'));
  Write("LCK..ttyUSB0", std::to_string(::getpid()) + "\n");
  for (const char* path : {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/ttyS4"}) {
    EXPECT_EQ(Live(path), std::nullopt) << path;
  }
}

// The serial line both modes use refuses a port a live UUCP lock names, without opening
// it, and takes it once the lock is stale.
TEST(PosixSerialLineUucpLock, ALiveLockRefusesThePortAndAStaleOneDoesNot) {
  const std::string folder = "/run/lock";
  if (::access(folder.c_str(), W_OK) != 0) GTEST_SKIP() << folder << " is not writable";
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  std::string name = slave.substr(std::string("/dev/").size());
  std::replace(name.begin(), name.end(), '/', '_');
  const fs::path lock = fs::path(folder) / ("LCK.." + name);

  std::ofstream(lock) << "      " << ::getpid() << "\n";
  PosixSerialLine line(PortPaths{slave, ""});
  const PortOpenResult refused = line.Open(1);
  EXPECT_FALSE(refused.opened);
  EXPECT_EQ(refused.cause, "in uso, file di blocco del processo " + std::to_string(::getpid()));

  std::ofstream(lock) << "      " << GonePid() << "\n";
  EXPECT_TRUE(line.Open(1).opened);
  line.Close();
  EXPECT_TRUE(fs::exists(lock)) << "another program's lock file is left alone";
  fs::remove(lock);
  ::close(master);
}

}  // namespace
}  // namespace vardek
