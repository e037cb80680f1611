#include "cli/port_list.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "case_name.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

// A machine of its own: /dev and /sys below a scratch folder. The device nodes are
// plain files, which open and lock like ports but answer no tty ioctl.
class PortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vardek-ports-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern);
    roots_.dev = (root_ / "dev").string();
    roots_.sysfs = (root_ / "sys").string();
    roots_.proc = (root_ / "proc").string();
    roots_.lock_folders = {(root_ / "lock").string()};
    fs::create_directories(root_ / "dev" / "serial" / "by-id");
    fs::create_directories(root_ / "proc");
    fs::create_directories(root_ / "lock");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A device node, and its sysfs entry with or without a driver behind it.
  void Device(const std::string& name, bool driver) {
    std::ofstream(root_ / "dev" / name).put('\n');
    const fs::path device = root_ / "sys" / "class" / "tty" / name / "device";
    fs::create_directories(device);
    if (driver) fs::create_directory(device / "driver");
  }
  std::string Dev(const std::string& name) const { return (root_ / "dev" / name).string(); }
  // The sysfs entry of a port whose node is a character device (as root only).
  void CharacterDevice(const std::string& name, dev_t number) {
    Device(name, true);
    fs::remove(root_ / "dev" / name);
    ASSERT_EQ(::mknod(Dev(name).c_str(), S_IFCHR | 0666, number), 0);
  }

  fs::path root_;
  PortRoots roots_;
};

TEST_F(PortListTest, ListsLinksAndDevicesWithADriverAndMarksThem) {
  Device("ttyUSB0", true);
  Device("ttyUSB1", false);  // no driver: not a port
  Device("ttyACM10", true);
  Device("ttyACM2", true);
  Device("ttyS0", true);  // no UART the driver knows: not a port
  Device("tty0", true);   // a console, not a serial port
  fs::create_directory_symlink("../../ttyUSB0", root_ / "dev" / "serial" / "by-id" / "usb-FTDI");
  std::ofstream(root_ / "pty").put('\n');

  // Another program holds ttyACM2's flock.
  const int holder = ::open(Dev("ttyACM2").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const std::vector<ListedPort> ports =
      ListPorts(roots_, PortPaths{Dev("ttyUSB0"), (root_ / "pty").string()});
  ::close(holder);

  ASSERT_EQ(ports.size(), 5U);
  EXPECT_EQ(ports[0].path, Dev("serial/by-id/usb-FTDI"));
  EXPECT_EQ(ports[0].target, Dev("ttyUSB0"));
  EXPECT_TRUE(ports[0].com1);
  EXPECT_EQ(ports[1].path, Dev("ttyACM2"));  // ttyACM2 before ttyACM10
  EXPECT_TRUE(ports[1].in_use);
  EXPECT_EQ(ports[2].path, Dev("ttyACM10"));
  EXPECT_FALSE(ports[2].in_use);
  EXPECT_EQ(ports[3].path, Dev("ttyUSB0"));
  EXPECT_EQ(ports[3].target, "");
  EXPECT_TRUE(ports[3].com1);
  EXPECT_FALSE(ports[3].com2);
  // COM2 is mapped to a device of no kind listed: it is listed all the same.
  EXPECT_EQ(ports[4].path, (root_ / "pty").string());
  EXPECT_TRUE(ports[4].com2);
  for (const ListedPort& port : ports) EXPECT_FALSE(port.vardek.has_value());
}

TEST_F(PortListTest, AMachineWithoutPortsListsNone) {
  EXPECT_TRUE(ListPorts(roots_, PortPaths{Dev("ttyS0"), Dev("ttyS1")}).empty());
  // A ttyS with no UART behind it stays out, also as COM1.
  Device("ttyS0", true);
  EXPECT_TRUE(ListPorts(roots_, PortPaths{Dev("ttyS0"), ""}).empty());
  fs::remove_all(root_ / "dev");
  EXPECT_TRUE(ListPorts(roots_, PortPaths{"", ""}).empty());
}

// What other processes do with a port, laid out in the test's own /proc, and whether
// the list then marks it; a port marked in use must not even be opened (raising its DTR
// would disturb whoever uses it).
struct UseCase {
  std::string name;
  std::function<void(const fs::path& proc, const std::string& port)> make;
  bool in_use = false;
  bool console = false;
};

void PrintTo(const UseCase& c, std::ostream* out) {
  *out << c.name;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// tty_nr as the kernel writes it in /proc/PID/stat.
unsigned long TtyNumber(dev_t device) {
  return (minor(device) & 0xffUL) | (static_cast<unsigned long>(major(device)) << 8) |
         ((minor(device) & ~0xffUL) << 12);
}

// The port is a node of the null device (1:3) made in the test's folder: it opens
// harmlessly, and inotify tells whether the list opened it.
const dev_t kPortDevice = makedev(1, 3);

const std::vector<UseCase>& UseCases() {
  static const std::vector<UseCase> cases = {
      {"NobodyUsesIt", [](const fs::path&, const std::string&) {}, false, false},
      {"SystemConsole",
       [](const fs::path& proc, const std::string&) {
         WriteText(proc / "consoles",
                   "tty0                 -WU (E  p  )    4:1\n"
                   "ttyUSB0              -W- (EC p a)    1:3\n");
       },
       true, true},
      {"ControllingTerminalOfAGetty",
       [](const fs::path& proc, const std::string&) {
         // A command name with blanks and parentheses does not shift the fields.
         WriteText(proc / "4242" / "stat", "4242 (agetty (x) 1) S 1 4242 4242 " +
                                               std::to_string(TtyNumber(kPortDevice)) +
                                               " 4242 4194560 0 0\n");
       },
       true, false},
      {"HeldOpenByAProcess",
       [](const fs::path& proc, const std::string& port) {
         fs::create_directories(proc / "4242" / "fd");
         fs::create_symlink(port, proc / "4242" / "fd" / "3");
       },
       true, false},
      {"AnotherDeviceHeldAndControlling",
       [](const fs::path& proc, const std::string& port) {
         const fs::path other = fs::path(port).parent_path() / "zero";
         ASSERT_EQ(::mknod(other.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
         fs::create_directories(proc / "4242" / "fd");
         fs::create_symlink(other, proc / "4242" / "fd" / "0");
         WriteText(proc / "4242" / "stat",
                   "4242 (sh) S 1 4242 4242 " + std::to_string(TtyNumber(makedev(1, 5))) + " 0\n");
       },
       false, false},
  };
  return cases;
}

class PortUseTest : public PortListTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(PortUseTest, APortOthersUseIsMarkedAndNotOpened) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node (mknod) needs root";
  CharacterDevice("ttyUSB0", kPortDevice);
  GetParam().make(root_ / "proc", Dev("ttyUSB0"));
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (root_ / "dev").c_str(), IN_OPEN), 0);

  const std::vector<ListedPort> ports = ListPorts(roots_, PortPaths{"", ""});
  ASSERT_EQ(ports.size(), 1U);
  EXPECT_EQ(ports[0].in_use, GetParam().in_use);
  EXPECT_EQ(ports[0].console, GetParam().console);

  bool opened = false;
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && std::string(event->name) == "ttyUSB0") opened = true;
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(opened, !GetParam().in_use);
}

INSTANTIATE_TEST_SUITE_P(Users, PortUseTest, ::testing::ValuesIn(UseCases()),
                         test_names::CaseName<UseCase>);

// A pseudo-terminal counts as in use once a process has made it its controlling terminal
// (a terminal session), not for being held open, which its master side always is. Seen
// in the machine's own /proc, for a child of this test.
TEST_F(PortListTest, APseudoTerminalAnotherProcessHasAsItsTerminalIsInUse) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const int held = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  roots_.proc = "/proc";
  const auto listed = [&] {
    const std::vector<ListedPort> ports = ListPorts(roots_, PortPaths{slave, ""});
    return ports.size() == 1 ? std::optional<ListedPort>(ports[0]) : std::nullopt;
  };
  std::optional<ListedPort> port = listed();
  ASSERT_TRUE(port.has_value());
  EXPECT_FALSE(port->in_use) << "held open by this test only";

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // A session of its own, whose first terminal opened becomes its controlling one.
    ::setsid();
    const int terminal = ::open(slave.c_str(), O_RDWR);
    const char done = tcgetsid(terminal) == ::getpid() ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = ::write(ready[1], &done, 1);
    ::pause();
    ::_exit(0);
  }
  char done = 0;
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  port = listed();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ::close(held);
  ::close(master);
  ASSERT_EQ(done, 'y') << "the child did not get the terminal";
  ASSERT_TRUE(port.has_value());
  EXPECT_TRUE(port->in_use);
  EXPECT_FALSE(port->console);
}

TEST(PortLines, NamesStayOneLineAndThreeFields) {
  ListedPort port;
  port.path = "/dev/serial/by-id/usb-A\tB\nC\\D";
  port.target = "/dev/ttyUSB0";
  port.com1 = true;
  port.in_use = true;
  port.console = true;
  EXPECT_EQ(PortLines({port}),
            "/dev/serial/by-id/usb-A\\tB\\nC\\\\D\t/dev/ttyUSB0\tCOM1,in-use,console\n");
}

}  // namespace
}  // namespace vardek
