// The command's stdout closed at the end: a failure only closing finds changes the
// status.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cli_main.hpp"
#include "options/exit_status.hpp"

namespace vardek {
namespace {

// A stdout whose writes succeed and whose close fails with EIO, as a file system that
// reports at close; `fails_writes` makes its writes fail instead.
std::FILE* ClosingFails(bool fails_writes) {
  cookie_io_functions_t functions{};
  functions.write = fails_writes ? +[](void*, const char*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  }
  : +[](void*, const char*, std::size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
  functions.close = [](void*) {
    errno = EIO;
    return -1;
  };
  return fopencookie(nullptr, "w", functions);
}

struct Closed {
  int status;
  std::string err;
};

Closed Close(int status, bool fails_writes = false) {
  std::FILE* out = ClosingFails(fails_writes);
  EXPECT_NE(out, nullptr);
  std::fputs("1 2 3 x\n", out);
  std::fflush(out);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&text, &size);
  const int result = CloseOutput(status, out, ProgressSink{err, {}, false, false});
  std::fclose(err);
  Closed closed{result, std::string(text, size)};
  std::free(text);
  return closed;
}

TEST(CloseOutput, AFailureAtCloseFailsAResultThatClaimedSuccessOrDifferences) {
  const struct {
    int status;
    int result;
  } cases[] = {
      {exit_status::kSuccess, exit_status::kFailure},
      {exit_status::kDifferent, exit_status::kFailure},
      {exit_status::kIncomplete, exit_status::kIncomplete},
      {exit_status::kUsage, exit_status::kUsage},
      {exit_status::kSignalBase + 15, exit_status::kSignalBase + 15},
  };
  for (const auto& test : cases) {
    const Closed closed = Close(test.status);
    EXPECT_EQ(closed.status, test.result) << test.status;
    EXPECT_EQ(closed.err, "vardek: errore di scrittura: standard output (" +
                              std::string(std::strerror(EIO)) + ")\n")
        << test.status;
  }
}

TEST(CloseOutput, AFailedWriteToldAlreadyIsNotToldAgain) {
  const Closed closed = Close(exit_status::kFailure, true);
  EXPECT_EQ(closed.status, exit_status::kFailure);
  EXPECT_EQ(closed.err, "");
}

}  // namespace
}  // namespace vardek
