#include "host/posix/standard_output.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vardek {
namespace {

// A stream whose writes fail with `error` once `room` bytes have gone in, as a full
// disk does.
struct Device {
  std::size_t room;
  int error;
  std::string taken;
};

std::FILE* FailingStream(Device& device) {
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
    auto& target = *static_cast<Device*>(cookie);
    if (target.taken.size() + size > target.room) {
      errno = target.error;
      return -1;
    }
    target.taken.append(data, size);
    return static_cast<ssize_t>(size);
  };
  return fopencookie(&device, "w", functions);
}

TEST(WriteAndFlush, GivesTheCauseOfAFailedWrite) {
  Device full{4, ENOSPC, {}};
  std::FILE* stream = FailingStream(full);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(WriteAndFlush(stream, "12\r\n"), 0);
  EXPECT_EQ(WriteAndFlush(stream, "34\r\n"), ENOSPC);
  EXPECT_EQ(full.taken, "12\r\n");
  // The failure stays with the stream: closing it fails too.
  EXPECT_NE(CloseStream(stream), 0);
}

TEST(CloseStream, FailsForDataThatCannotBeFlushed) {
  Device full{0, EIO, {}};
  std::FILE* stream = FailingStream(full);
  ASSERT_NE(stream, nullptr);
  std::fputs("left in the buffer", stream);
  EXPECT_EQ(CloseStream(stream), EIO);
}

TEST(CloseStream, ClosedDescriptorWithNothingWrittenIsNoFailure) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::FILE* untouched = ::fdopen(fds[1], "w");
  ASSERT_NE(untouched, nullptr);
  ::close(fds[1]);  // as a program started with >&- finds it
  EXPECT_EQ(CloseStream(untouched), 0);
  ::close(fds[0]);
}

TEST(OutputErrorMessage, NamesStandardOutputAndTheCause) {
  EXPECT_EQ(OutputErrorMessage(ENOSPC),
            std::string("errore di scrittura: standard output (") + std::strerror(ENOSPC) + ")");
}

}  // namespace
}  // namespace vardek
