// vardek ports --probe on SimHost: each device once, whatever names it goes by.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

using testing::CommandResult;
using testing::DeviceCommandTest;

// A USB adapter listed by its /dev/serial/by-id link and by its ttyUSB name is opened
// and probed once; both lines carry the answer.
TEST_F(DeviceCommandTest, ADeviceListedUnderTwoNamesIsProbedOnce) {
  roots.dev = (fs::current_path() / "dev").string();
  roots.sysfs = (fs::current_path() / "sys").string();
  fs::create_directories(fs::path(roots.dev) / "serial" / "by-id");
  std::ofstream(fs::path(roots.dev) / "ttyUSB0").put('\n');
  fs::create_directories(fs::path(roots.sysfs) / "class" / "tty" / "ttyUSB0" / "device" / "driver");
  const std::string by_id = roots.dev + "/serial/by-id/usb-FTDI_VARDEK";
  fs::create_symlink("../../ttyUSB0", by_id);
  const std::string usb = fs::canonical(roots.dev + "/ttyUSB0").string();
  SimDevice& device = AttachDevice(by_id, {}, testing::SteppedEeprom(5));
  AttachPeer(usb, device);

  const CommandResult result = Run({"ports", "--probe"});

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, by_id + "\t" + usb + "\tvardek\n" + usb + "\t-\tvardek\n");
  EXPECT_EQ(host.SimSerial().OpenCount(1), 1);
  EXPECT_EQ(host.SimSerial().SentTo(1), "X");
}

}  // namespace
}  // namespace vardek
