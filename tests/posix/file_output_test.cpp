#include "host/posix/file_output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace vardek {
namespace {

namespace fs = std::filesystem;

TEST(WriteAllWithin, AReaderThatTakesNothingFailsTheWriteInBoundedTime) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const std::string chunk(4096, 'x');
  while (::write(ends[1], chunk.data(), chunk.size()) > 0) {
  }
  EXPECT_EQ(WriteAllWithin(ends[1], "more", std::chrono::milliseconds(50)), ETIMEDOUT);
  ::close(ends[0]);
  ::close(ends[1]);
}

// Without the reader, the write fails with EPIPE; SIGPIPE, which would end the program
// with the port's settings not given back, is never delivered.
TEST(WriteAllWithin, AReaderGoneIsAFailureAndNoSignal) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  ::close(ends[0]);
  EXPECT_EQ(WriteAllWithin(ends[1], "line\n"), EPIPE);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  ::close(ends[1]);
}

TEST(OpenForAppending, AFifoWithoutAReaderFailsAtOnceAndAFileIsAppendedTo) {
  std::string pattern = (fs::temp_directory_path() / "vardek-output-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const std::string fifo = (folder / "log.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  errno = 0;
  EXPECT_FALSE(OpenForAppending(fifo.c_str()).IsOpen());
  EXPECT_EQ(errno, ENXIO);

  const std::string file = (folder / "write.log").string();
  for (const char* line : {"one\n", "two\n"}) {
    const UniqueFd log = OpenForAppending(file.c_str());
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(WriteAllWithin(log.Get(), line), 0);
  }
  EXPECT_EQ(fs::file_size(file), 8U);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vardek
