#include "host/posix/terminal_query.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/unique_fd.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal: its master, and the path of its slave.
struct PseudoTerminal {
  UniqueFd master;
  std::string slave;
};

PseudoTerminal OpenPseudoTerminal() {
  PseudoTerminal terminal;
  terminal.master.Reset(::posix_openpt(O_RDWR | O_NOCTTY));
  EXPECT_TRUE(terminal.master.IsOpen());
  EXPECT_EQ(::grantpt(terminal.master.Get()), 0);
  EXPECT_EQ(::unlockpt(terminal.master.Get()), 0);
  terminal.slave = ::ptsname(terminal.master.Get());
  return terminal;
}

UniqueFd Open(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY));
  EXPECT_TRUE(fd.IsOpen()) << path;
  return fd;
}

// The progress line is kept off stdout's data only when both streams are one terminal:
// the device itself decides (st_rdev), not the file system both live on or the name.
TEST(SameTerminal, ComparesTheDevicesThemselves) {
  const PseudoTerminal first = OpenPseudoTerminal();
  const PseudoTerminal second = OpenPseudoTerminal();
  const UniqueFd a = Open(first.slave);
  const UniqueFd a_again = Open(first.slave);
  const UniqueFd b = Open(second.slave);
  EXPECT_TRUE(SameTerminal(a.Get(), a_again.Get()));
  EXPECT_FALSE(SameTerminal(a.Get(), b.Get())) << "two terminals on the one devpts";

  std::string folder = (fs::temp_directory_path() / "vardek-tty-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string file = folder + "/plain";
  {
    const UniqueFd plain(::open(file.c_str(), O_RDWR | O_CREAT, 0600));
    EXPECT_FALSE(SameTerminal(plain.Get(), plain.Get())) << "a file is no terminal";
  }
  // Another node of the same device: another inode, the same terminal. Made as root,
  // and opened where the machine lets it (a container's device rules may not).
  struct stat slave {};
  ASSERT_EQ(::stat(first.slave.c_str(), &slave), 0);
  const std::string node = folder + "/console";
  if (::mknod(node.c_str(), S_IFCHR | 0600, slave.st_rdev) == 0) {
    const UniqueFd other_name(::open(node.c_str(), O_RDWR | O_NOCTTY));
    if (other_name.IsOpen()) {
      EXPECT_TRUE(SameTerminal(a.Get(), other_name.Get()));
    }
  }
  fs::remove_all(folder);
}

TEST(TerminalColumns, IsTheWidthTheTerminalWasGiven) {
  const PseudoTerminal terminal = OpenPseudoTerminal();
  const UniqueFd slave = Open(terminal.slave);
  const winsize size{24, 97, 0, 0};
  ASSERT_EQ(::ioctl(terminal.master.Get(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(TerminalColumns(slave.Get()), 97);
  EXPECT_TRUE(IsTerminal(slave.Get()));
  EXPECT_EQ(TerminalColumns(-1), 0);
}

}  // namespace
}  // namespace vardek
