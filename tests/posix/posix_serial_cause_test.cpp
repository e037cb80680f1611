#include "host/posix/posix_serial_cause.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>

namespace vardek {
namespace {

TEST(OpenFailureCause, KnownErrorsHaveTheirOwnItalianText) {
  EXPECT_EQ(OpenFailureCause(ENOENT), kCauseMissing);
  EXPECT_EQ(OpenFailureCause(EACCES), kCauseNoPermission);
  EXPECT_EQ(OpenFailureCause(EBUSY), kCauseInUse);
  EXPECT_EQ(OpenFailureCause(ENOTTY), kCauseNotSerial);
}

// The cause is shown on the code page 437 screen and written to standard error, so the
// system's own words must reach both as plain ASCII whatever the user's language.
TEST(OpenFailureCause, SystemMessagesArePlainAscii) {
  std::setlocale(LC_ALL, "");
  for (int error = 1; error < 134; ++error) {
    for (const char c : OpenFailureCause(error)) {
      EXPECT_TRUE(c >= 32 && c < 127) << "errno " << error << ": " << OpenFailureCause(error);
    }
  }
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace vardek
