#include "cli/port_list.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    fs::create_directories(root_ / "dev" / "serial" / "by-id");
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

}  // namespace
}  // namespace vardek
