#include "host/posix/uucp_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "case_name.hpp"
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

// A lock folder of its own, readable by everyone (a case reads it as another user).
class LockFolder {
 public:
  LockFolder() {
    std::string pattern = (fs::temp_directory_path() / "vardek-lock-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    ::chmod(path_.c_str(), 0755);
  }
  ~LockFolder() { fs::remove_all(path_); }
  LockFolder(const LockFolder&) = delete;
  LockFolder& operator=(const LockFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::vector<std::string> Folders() const { return {path_}; }
  fs::path File(const std::string& name) const { return fs::path(path_) / name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }

 private:
  std::string path_;
};

// A process id that named a process a moment ago and names none now.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string LockText(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

constexpr uid_t kNobody = 65534;

// Whether LiveUucpLock, run as a user who may not signal `owner` (kill gives EPERM),
// finds `owner`: in a child as nobody when the test runs as root, else directly.
// Nothing when no such owner can be had here.
std::optional<bool> FoundAsAnotherUser(const LockFolder& folder, pid_t owner) {
  if (::geteuid() != 0) {
    if (::kill(owner, 0) == 0 || errno != EPERM) return std::nullopt;
    return LiveUucpLock("/nonexistent/ttyS0", folder.Folders()) == owner;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(2);
    if (::kill(owner, 0) == 0 || errno != EPERM) ::_exit(2);
    ::_exit(LiveUucpLock("/nonexistent/ttyS0", folder.Folders()) == owner ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

// What may stand in a lock folder under a port's lock name, and whether it holds the port.
struct LockCase {
  std::string name;
  // Makes LCK..ttyS0 in the folder; returns the process it must find, or nothing.
  std::function<std::optional<pid_t>(const LockFolder&)> make;
  bool needs_root = false;
  bool as_another_user = false;  // looked up by a user who may not signal the owner
};

const std::vector<LockCase>& LockCases() {
  static const std::vector<LockCase> cases = {
      {"OwnLiveProcess",
       [](const LockFolder& f) {
         f.Write("LCK..ttyS0", LockText(::getpid()));
         return std::optional<pid_t>(::getpid());
       }},
      // kill(pid, 0) is refused with EPERM, and the process lives all the same: as root
      // the lookup runs as nobody against this process, as another user against process 1.
      {"AnotherUsersLiveProcess",
       [](const LockFolder& f) {
         const pid_t owner = ::geteuid() == 0 ? ::getpid() : 1;
         f.Write("LCK..ttyS0", LockText(owner));
         return std::optional<pid_t>(owner);
       },
       false, true},
      {"StaleProcess",
       [](const LockFolder& f) {
         f.Write("LCK..ttyS0", LockText(GonePid()));
         return std::optional<pid_t>();
       }},
      {"Garbage",
       [](const LockFolder& f) {
         f.Write("LCK..ttyS0", "garbage\n");
         return std::optional<pid_t>();
       }},
      {"TooLong",
       [](const LockFolder& f) {
         f.Write("LCK..ttyS0", std::string(200, '1'));
         return std::optional<pid_t>();
       }},
      {"Folder",
       [](const LockFolder& f) {
         fs::create_directory(f.File("LCK..ttyS0"));
         return std::optional<pid_t>();
       }},
      // Opening a FIFO for reading would wait for a writer for ever.
      {"Fifo",
       [](const LockFolder& f) {
         EXPECT_EQ(::mkfifo(f.File("LCK..ttyS0").c_str(), 0666), 0);
         return std::optional<pid_t>();
       }},
      {"Socket",
       [](const LockFolder& f) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = f.File("LCK..ttyS0").string();
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
         return std::optional<pid_t>();
       }},
      // A link could name any device; a live lock behind it is not looked at.
      {"SymbolicLink",
       [](const LockFolder& f) {
         f.Write("target", LockText(::getpid()));
         fs::create_symlink("target", f.File("LCK..ttyS0"));
         return std::optional<pid_t>();
       }},
      {"CharacterDevice",
       [](const LockFolder& f) {
         EXPECT_EQ(::mknod(f.File("LCK..ttyS0").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return std::optional<pid_t>();
       },
       true},
      // The lock of another port does not hold this one.
      {"AnotherPortsLock",
       [](const LockFolder& f) {
         f.Write("LCK..ttyUSB0", LockText(::getpid()));
         return std::optional<pid_t>();
       }},
  };
  return cases;
}

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.name;
}

class LockFolderCase : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFolderCase, HoldsThePortOnlyForALiveOwnersRegularFile) {
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  const LockFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::optional<pid_t> expected = GetParam().make(folder);
  if (GetParam().as_another_user) {
    const std::optional<bool> found = FoundAsAnotherUser(folder, *expected);
    if (!found) GTEST_SKIP() << "no process of another user to name here";
    EXPECT_TRUE(*found);
    return;
  }
  EXPECT_EQ(LiveUucpLock("/nonexistent/ttyS0", folder.Folders()), expected);
  EXPECT_EQ(UucpLockCause("/nonexistent/ttyS0", folder.Folders()).has_value(),
            expected.has_value());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LockFolderCase, ::testing::ValuesIn(LockCases()),
                         test_names::CaseName<LockCase>);

// The serial line both modes use refuses a port a live UUCP lock names, without opening
// it, takes it once the lock is stale, and is not held by a FIFO of the lock's name.
TEST(PosixSerialLineUucpLock, ALiveLockRefusesThePortAndAStaleOrFifoOneDoesNot) {
  const LockFolder folder;
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  std::string name = slave.substr(std::string("/dev/").size());
  std::replace(name.begin(), name.end(), '/', '_');
  const fs::path lock = folder.File("LCK.." + name);

  folder.Write(lock.filename().string(), LockText(::getpid()));
  PosixSerialLine line(PortPaths{slave, ""}, folder.Folders());
  const PortOpenResult refused = line.Open(1);
  EXPECT_FALSE(refused.opened);
  EXPECT_EQ(refused.cause, "in uso, file di blocco del processo " + std::to_string(::getpid()));

  folder.Write(lock.filename().string(), LockText(GonePid()));
  EXPECT_TRUE(line.Open(1).opened);
  line.Close();
  EXPECT_TRUE(fs::exists(lock)) << "another program's lock file is left alone";

  fs::remove(lock);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
  EXPECT_TRUE(line.Open(1).opened);
  line.Close();
  ::close(master);
}

}  // namespace
}  // namespace vardek
