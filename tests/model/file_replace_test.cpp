#include "model/file_replace.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "case_name.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/unique_fd.hpp"
#include "temp_folder.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "1\r\n2\r\n";
const std::string kNew = "7\r\n8\r\n9\r\n";
constexpr uid_t kNobody = 65534;

void Write(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct stat Lstat(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status;
}

// Everything a case keeps open (a FIFO's reader, a pipe) until its check has run.
struct Held {
  std::vector<UniqueFd> fds;
  int Keep(int fd) {
    fds.emplace_back(fd);
    return fd;
  }
};

std::string ReadAvailable(int fd) {
  char buffer[256];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// What stands at the name a save is given, what the save returns, and what must be
// there afterwards. Each case runs in a fresh folder of its own.
struct TargetCase {
  std::string name;
  std::function<std::string(Held&)> make;  // makes the target, returns the name to save to
  int error = 0;
  std::function<void(Held&)> check;
  bool needs_root = false;
};

void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<TargetCase>& TargetCases() {
  static const std::vector<TargetCase> cases = {
      {"ChainOfLinksKeepsEveryLink",
       [](Held&) {
         fs::create_directory("shared");
         Write("shared/params.var", kOld);
         ::chmod("shared/params.var", 0640);
         fs::create_symlink("params.var", "shared/current.var");  // relative to its folder
         fs::create_symlink(fs::absolute("shared/current.var"), "middle.var");
         fs::create_symlink("middle.var", "DEK.VAR");
         return std::string("DEK.VAR");
       },
       0,
       [](Held&) {
         for (const char* link : {"DEK.VAR", "middle.var", "shared/current.var"}) {
           EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode)) << link;
         }
         EXPECT_EQ(Read("shared/params.var"), kNew);
         EXPECT_EQ(Lstat("shared/params.var").st_mode & 07777, 0640U);
         EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 2)
             << "no temporary file left beside the file";
       }},
      {"LinkToAMissingFileCreatesIt",
       [](Held&) {
         fs::create_symlink("made.var", "DEK.VAR");
         return std::string("DEK.VAR");
       },
       0,
       [](Held&) {
         EXPECT_TRUE(S_ISLNK(Lstat("DEK.VAR").st_mode));
         EXPECT_EQ(Read("made.var"), kNew);
       }},
      {"LinkIntoAMissingFolderFails",
       [](Held&) {
         fs::create_symlink("gone/made.var", "DEK.VAR");
         return std::string("DEK.VAR");
       },
       ENOENT, [](Held&) { EXPECT_TRUE(S_ISLNK(Lstat("DEK.VAR").st_mode)); }},
      {"LinkToAFolderIsRefused",
       [](Held&) {
         fs::create_directory("folder");
         fs::create_symlink("folder", "DEK.VAR");
         return std::string("DEK.VAR");
       },
       EISDIR, [](Held&) { EXPECT_TRUE(fs::is_empty("folder")); }},
      {"LoopOfLinksFails",
       [](Held&) {
         fs::create_symlink("b", "a");
         fs::create_symlink("a", "b");
         return std::string("a");
       },
       ELOOP, [](Held&) { EXPECT_TRUE(S_ISLNK(Lstat("a").st_mode)); }},
      // The user's own marking wins over root's right to write anything.
      {"NoWriteBitForAnyoneIsRefusedAlsoForRoot",
       [](Held&) {
         Write("DEK.VAR", kOld);
         ::chmod("DEK.VAR", 0444);
         return std::string("DEK.VAR");
       },
       EACCES,
       [](Held&) {
         EXPECT_EQ(Read("DEK.VAR"), kOld);
         EXPECT_EQ(Lstat("DEK.VAR").st_mode & 07777, 0444U);
       }},
      {"FifoWithoutAReaderFailsAtOnce",
       [](Held&) {
         EXPECT_EQ(::mkfifo("out.fifo", 0644), 0);
         return std::string("out.fifo");
       },
       ENXIO, [](Held&) { EXPECT_TRUE(S_ISFIFO(Lstat("out.fifo").st_mode)); }},
      {"FifoWithAReaderIsWrittenAndStays",
       [](Held& held) {
         EXPECT_EQ(::mkfifo("out.fifo", 0644), 0);
         held.Keep(::open("out.fifo", O_RDONLY | O_NONBLOCK));
         return std::string("out.fifo");
       },
       0,
       [](Held& held) {
         EXPECT_TRUE(S_ISFIFO(Lstat("out.fifo").st_mode));
         EXPECT_EQ(ReadAvailable(held.fds[0].Get()), kNew);
       }},
      // A pipe as /proc shows a descriptor of it, and a link to that, like /dev/stdout.
      {"DescriptorLinkToAPipeIsWrittenThrough",
       [](Held& held) {
         int ends[2];
         EXPECT_EQ(::pipe(ends), 0);
         held.Keep(ends[0]);
         held.Keep(ends[1]);
         fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), "stdout");
         return std::string("stdout");
       },
       0,
       [](Held& held) {
         EXPECT_TRUE(S_ISLNK(Lstat("stdout").st_mode));
         EXPECT_EQ(ReadAvailable(held.fds[0].Get()), kNew);
       }},
      // The file a descriptor has open, written where it is: the same file, not a new one.
      {"DescriptorLinkToAFileWritesThatFile",
       [](Held& held) {
         Write("log.var", kOld);
         held.Keep(::open("log.var", O_RDONLY));
         return "/proc/self/fd/" + std::to_string(held.fds[0].Get());
       },
       0,
       [](Held& held) {
         struct stat open_file {};
         ::fstat(held.fds[0].Get(), &open_file);
         EXPECT_EQ(open_file.st_ino, Lstat("log.var").st_ino);
         EXPECT_EQ(Read("log.var"), kNew);
       }},
      // Rewritten in place, a file reached through another path keeps no tail of a
      // longer old text.
      {"DescriptorLinkToALongerFileLeavesNoOldTail",
       [](Held& held) {
         std::string long_old;
         for (int i = 0; i < 50; ++i) long_old += kOld;
         Write("long.var", long_old);
         held.Keep(::open("long.var", O_RDONLY));
         return "/proc/self/fd/" + std::to_string(held.fds[0].Get());
       },
       0, [](Held&) { EXPECT_EQ(Read("long.var"), kNew); }},
      // As the kernel with fs.protected_symlinks=1: root does not follow another user's
      // link in a sticky folder anyone may write, and writes nothing anywhere.
      {"AnotherUsersLinkInAStickyFolderIsRefused",
       [](Held&) {
         Write("secret", kOld);
         ::chmod("secret", 0600);
         fs::create_directory("stick");
         ::chmod("stick", 01777);
         fs::create_symlink("../secret", "stick/backup.var");
         EXPECT_EQ(::lchown("stick/backup.var", kNobody, kNobody), 0);
         return std::string("stick/backup.var");
       },
       EACCES,
       [](Held&) {
         EXPECT_EQ(Read("secret"), kOld);
         EXPECT_EQ(Lstat("secret").st_mode & 07777, 0600U);
         EXPECT_TRUE(S_ISLNK(Lstat("stick/backup.var").st_mode));
         EXPECT_EQ(std::distance(fs::directory_iterator("stick"), fs::directory_iterator()), 1);
         EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
       },
       true},
      {"OwnLinkInAStickyFolderIsFollowed",
       [](Held&) {
         Write("secret", kOld);
         fs::create_directory("stick");
         ::chmod("stick", 01777);
         EXPECT_EQ(::chown("stick", kNobody, kNobody), 0);
         fs::create_symlink("../secret", "stick/backup.var");
         return std::string("stick/backup.var");
       },
       0, [](Held&) { EXPECT_EQ(Read("secret"), kNew); }, true},
      {"CharacterDeviceIsWrittenAndStays",
       [](Held&) {
         EXPECT_EQ(::mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
         return std::string("null");
       },
       0,
       [](Held&) {
         const struct stat status = Lstat("null");
         EXPECT_TRUE(S_ISCHR(status.st_mode));
         EXPECT_EQ(status.st_rdev, makedev(1, 3));
       },
       true},
      {"RootKeepsTheOwnerAndGroup",
       [](Held&) {
         Write("DEK.VAR", kOld);
         EXPECT_EQ(::chown("DEK.VAR", kNobody, kNobody), 0);
         ::chmod("DEK.VAR", 0664);
         return std::string("DEK.VAR");
       },
       0,
       [](Held&) {
         const struct stat status = Lstat("DEK.VAR");
         EXPECT_EQ(status.st_uid, kNobody);
         EXPECT_EQ(status.st_gid, kNobody);
         EXPECT_EQ(status.st_mode & 07777, 0664U);
         EXPECT_EQ(Read("DEK.VAR"), kNew);
       },
       true},
  };
  return cases;
}

class ReplaceFileTarget : public InTempFolder, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ReplaceFileTarget, TreatsTheTargetByWhatItIs) {
  if (GetParam().needs_root && ::geteuid() != 0) {
    GTEST_SKIP() << "mknod and chown need root";
  }
  Held held;
  const std::string name = GetParam().make(held);
  PosixFileSystem files;
  EXPECT_EQ(ReplaceFile(files, name, kNew).error, GetParam().error)
      << std::strerror(GetParam().error);
  GetParam().check(held);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplaceFileTarget, ::testing::ValuesIn(TargetCases()),
                         test_names::CaseName<TargetCase>);

}  // namespace
}  // namespace vardek
