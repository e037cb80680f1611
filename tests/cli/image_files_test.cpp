#include "cli/image_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "cli/cli_failure.hpp"
#include "model/temp_folder.hpp"

namespace vardek {
namespace {

std::string Lines(int count, const std::string& line = "7") {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

class ImageFileTest : public InTempFolder {};

TEST_F(ImageFileTest, CountsTheNumbersAFileHolds) {
  const struct {
    const char* name;
    std::string bytes;
    bool exact;
    std::string fault;
  } cases[] = {
      {"as saved", Lines(64), true, ""},
      {"empty", "", false, "rack.var non contiene esattamente 64 numeri: ne contiene 0"},
      {"cut short", Lines(63), false,
       "rack.var non contiene esattamente 64 numeri: ne contiene 63"},
      {"one too many", Lines(65), false,
       "rack.var non contiene esattamente 64 numeri: ne contiene 65"},
      {"an empty line after the 64", Lines(64) + "\r\n", false,
       "rack.var non contiene esattamente 64 numeri: ne contiene 64 e un elemento che non e' "
       "un numero"},
      {"words among numbers", Lines(62) + "x\r\ny\r\n", false,
       "rack.var non contiene esattamente 64 numeri: ne contiene 62 e 2 elementi che non sono "
       "numeri"},
      {"commas and blanks", "1, 2 3\r\n" + Lines(61), true, ""},
  };
  for (const auto& test : cases) {
    WriteFile("rack.var", test.bytes);
    const ImageFile file = ReadImageFile("rack.var");
    EXPECT_EQ(file.Exact(), test.exact) << test.name;
    if (!test.exact) {
      EXPECT_EQ(CountFault("rack.var", file), test.fault) << test.name;
    }
  }
}

TEST_F(ImageFileTest, AFailureNamesTheFileGiven) {
  // The reader of DEK.VAR meets the end of the file inside the blanks before an item.
  WriteFile("lab.var", Lines(3) + "  ");
  try {
    ReadImageFile("lab.var");
    FAIL() << "read";
  } catch (const CliFailure& failure) {
    EXPECT_EQ(failure.Status(), exit_status::kFailure);
    EXPECT_STREQ(failure.what(), "Input oltre la fine del file: lab.var");
  }
}

// A parameter file is a few hundred bytes: one over 1 MiB is refused unread, at once
// also when it is a sparse file of gigabytes.
TEST_F(ImageFileTest, AFileOverOneMebibyteIsRefusedAtOnceWithItsSize) {
  const struct {
    long long size;
    bool refused;
  } cases[] = {{1024 * 1024, false}, {1024 * 1024 + 1, true}, {20LL << 30, true}};
  for (const auto& test : cases) {
    WriteFile("big.var", Lines(64));
    ASSERT_EQ(::truncate("big.var", test.size), 0);
    const auto start = std::chrono::steady_clock::now();
    try {
      ReadImageFile("big.var");
      EXPECT_FALSE(test.refused) << test.size;
    } catch (const CliFailure& failure) {
      EXPECT_TRUE(test.refused) << test.size;
      EXPECT_EQ(failure.Status(), exit_status::kFailure);
      EXPECT_EQ(failure.what(), "big.var e' troppo grande: " + std::to_string(test.size) +
                                    " byte (al massimo 1048576)");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << test.size;
  }
}

}  // namespace
}  // namespace vardek
