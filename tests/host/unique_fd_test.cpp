#include "host/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <utility>

namespace vardek {
namespace {

bool IsOpenDescriptor(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

int OpenDevNull() {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

TEST(UniqueFd, ClosesItsDescriptorWhenItGoes) {
  int fd = -1;
  {
    const UniqueFd owner(OpenDevNull());
    fd = owner.Get();
    ASSERT_TRUE(IsOpenDescriptor(fd));
  }
  EXPECT_FALSE(IsOpenDescriptor(fd));
}

TEST(UniqueFd, ResetClosesTheOldDescriptorAndHoldsTheNewOne) {
  UniqueFd owner(OpenDevNull());
  const int old_fd = owner.Get();
  const int new_fd = OpenDevNull();
  owner.Reset(new_fd);
  EXPECT_FALSE(IsOpenDescriptor(old_fd));
  EXPECT_EQ(owner.Get(), new_fd);
  owner.Reset();
  EXPECT_FALSE(owner.IsOpen());
  EXPECT_FALSE(IsOpenDescriptor(new_fd));
}

TEST(UniqueFd, MoveHandsTheDescriptorOverAndClosesTheOneReplaced) {
  UniqueFd first(OpenDevNull());
  const int fd = first.Get();
  UniqueFd second(std::move(first));
  EXPECT_EQ(second.Get(), fd);
  EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from is empty

  UniqueFd third(OpenDevNull());
  const int replaced = third.Get();
  third = std::move(second);
  EXPECT_FALSE(IsOpenDescriptor(replaced));
  EXPECT_EQ(third.Get(), fd);
  EXPECT_TRUE(IsOpenDescriptor(fd));
}

}  // namespace
}  // namespace vardek
