#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "host/fatal_error.hpp"
#include "host/posix/posix_file_system.hpp"
#include "model/param_file.hpp"
#include "temp_folder.hpp"

namespace vardek {
namespace {

using namespace std::string_literals;

// What no item reaches keeps this, so each case shows exactly which slots were filled.
constexpr std::int16_t kUntouched = 99;

class LoadParameterFileTest : public InTempFolder {
 protected:
  PosixFileSystem files_;

  ProgramState Load(const std::string& contents) {
    WriteFile(kParameterFileName, contents);
    ProgramState state;
    state.WorkingImage.fill(kUntouched);
    LoadParameterFile(state, files_);
    return state;
  }

  FatalError LoadFailure() {
    ProgramState state;
    try {
      LoadParameterFile(state, files_);
    } catch (const FatalError& error) {
      return error;
    }
    ADD_FAILURE() << "the load went through";
    return FatalError("", "");
  }
};

std::string Items(int count, const std::string& separator) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += std::to_string(n) + separator;
  return text;
}

// The values 1 to `count`.
std::vector<std::int16_t> Counting(int count) {
  std::vector<std::int16_t> values;
  for (int n = 1; n <= count; ++n) values.push_back(static_cast<std::int16_t>(n));
  return values;
}

TEST_F(LoadParameterFileTest, ItemsFillTheImageInOrder) {
  const struct {
    std::string contents;
    std::vector<std::int16_t> values;
  } cases[] = {
      {"", {}},
      {"7\r\n255\r\n", {7, 255}},
      {"7", {7}},
      {"1,2 3\r\n", {1, 2, 3}},
      {"  1  ,  2\r\n", {1, 2}},
      {"1  ", {1}},
      {"1,", {1}},
      {",,\r\n", {0, 0, 0}},
      {"\r\n\r\n5\r\n", {0, 0, 5}},
      {"   \r\n5\r\n", {0, 5}},
      {"1\n2\n3", {1, 2, 3}},
      {"1\r2\r\n", {1, 2}},
      {"1\t2\r\n", {1, 2}},
      {"abc\r\n12abc\r\nx5,- 5\r\n", {0, 12, 0, 0, 5}},
      {"1\0\0\r\n\0\r\n2"s, {1, 0, 2}},
      {"1.2.3 1e 1e+ 5. -.5", {1, 1, 1, 5, 0}},
      // The 72nd item has no slot.
      {Items(72, "\r\n"), Counting(71)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    const ProgramState state = Load(c.contents);
    for (std::size_t index = 0; index < kImageSize; ++index) {
      const std::int16_t expected = index < c.values.size() ? c.values[index] : kUntouched;
      EXPECT_EQ(state.WorkingImage[index], expected) << index;
    }
    // Nothing lands beyond the image, in the device's image beside it.
    EXPECT_EQ(state.DeviceImage, ParameterImage{});
  }
}

TEST_F(LoadParameterFileTest, NumbersReduceToTheirLowByte) {
  const struct {
    const char* text;
    std::int16_t value;
  } cases[] = {
      {"12.5", 12},
      {"13.5", 14},
      {"2.5", 2},
      {"-2.5", 254},
      {".5", 0},
      {"1.5", 2},
      {"-1", 255},
      {"256", 0},
      {"300", 44},
      {"-0", 0},
      {"+7", 7},
      {"1e2", 100},
      {"1E2", 100},
      {"2.56e+2", 0},
      {"25e-1", 2},
      {"1e-50", 0},
      {"0.0", 0},
      // Single precision: 16777217 reads as 16777216, 16777219 as 16777220.
      {"16777217", 0},
      {"16777219", 4},
      // The nearest end of the 32-bit range: 2147483647 reads as 2^31 in single precision.
      {"2147483647", 255},
      {"-2147483649", 0},
      {"1e30", 255},
      {"-1e30", 0},
      {"1e99999999999999", 255},
      {"-1e99999999999999", 0},
  };
  for (const auto& c : cases) {
    const ProgramState state = Load(std::string(c.text) + "\r\n");
    EXPECT_EQ(state.WorkingImage[0], c.value) << c.text;
    EXPECT_EQ(state.WorkingImage[1], kUntouched) << c.text;
  }
}

TEST_F(LoadParameterFileTest, FileDecodesIntoTheFields) {
  const ProgramState state = Load("232\r\n3\r\n");
  EXPECT_EQ(state.FieldTable[1].Text, "1000");
  EXPECT_EQ(state.FieldTable[1].Mask, "9999");
}

TEST_F(LoadParameterFileTest, EmptyLineAfterSixtyFourValuesFillsIndexSixtyFour) {
  const ProgramState state = Load(Items(64, "\r\n") + "\r\n");
  EXPECT_EQ(state.WorkingImage[63], 64);
  EXPECT_EQ(state.WorkingImage[64], 0);
  EXPECT_EQ(state.WorkingImage[65], kUntouched);
}

TEST_F(LoadParameterFileTest, ItemsBeyondTheImageAreDropped) {
  const ProgramState state = Load(Items(75, "\r\n"));
  for (std::size_t index = 0; index < kImageSize; ++index)
    EXPECT_EQ(state.WorkingImage[index], static_cast<std::int16_t>(index + 1));
}

TEST_F(LoadParameterFileTest, MegabyteLinesStreamThrough) {
  const std::size_t mega = 1 << 20;
  const struct {
    std::string contents;
    std::vector<std::int16_t> first;
  } cases[] = {
      {std::string(mega, 'x') + "\r\n7\r\n", {0, 7}},
      {std::string(mega, '0') + "5\r\n7\r\n", {5, 7}},
      {"0." + std::string(mega, '0') + "9\r\n7\r\n", {0, 7}},
      {std::string(mega, '1') + "\r\n7\r\n", {255, 7}},
      {Items(200000, ","), {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents.substr(0, 20));
    const ProgramState state = Load(c.contents);
    for (std::size_t index = 0; index < c.first.size(); ++index)
      EXPECT_EQ(state.WorkingImage[index], c.first[index]) << index;
  }
}

TEST_F(LoadParameterFileTest, BinaryGarbageLoadsWithoutHarm) {
  std::string garbage;
  for (int round = 0; round < 300; ++round)
    for (int byte = 0; byte < 256; ++byte)
      garbage.push_back(static_cast<char>((byte * 7 + round) % 256));
  garbage += "x";
  EXPECT_NO_THROW(Load(garbage));
}

TEST_F(LoadParameterFileTest, BlanksAtTheEndAfterTheLastLineEndAreFatal) {
  for (const char* contents : {"1\r\n  ", "1\r\n\t", "   ", "1,  2,  "}) {
    SCOPED_TRACE(testing::PrintToString(contents));
    WriteFile(kParameterFileName, contents);
    const FatalError error = LoadFailure();
    EXPECT_EQ(error.Message(), "Input oltre la fine del file");
    EXPECT_EQ(error.Subject(), "DEK.VAR");
  }
}

TEST_F(LoadParameterFileTest, MissingFileIsFatal) {
  const FatalError error = LoadFailure();
  EXPECT_EQ(error.Message(), "File non trovato");
  EXPECT_EQ(error.Subject(), "DEK.VAR");
  EXPECT_EQ(error.Detail(), std::strerror(ENOENT));
}

TEST_F(LoadParameterFileTest, FolderOrSpecialFileInItsPlaceIsFatal) {
  ASSERT_EQ(::mkdir(kParameterFileName, 0755), 0);
  EXPECT_EQ(LoadFailure().Message(), "Cartella al posto del file");
  ASSERT_EQ(::rmdir(kParameterFileName), 0);
  // A FIFO nobody writes to would block an ordinary open for good.
  ASSERT_EQ(::mkfifo(kParameterFileName, 0644), 0);
  EXPECT_EQ(LoadFailure().Message(), "Tipo di file non ammesso");
}

TEST_F(LoadParameterFileTest, UnreadableFileIsFatal) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  WriteFile(kParameterFileName, "1\r\n");
  ASSERT_EQ(::chmod(kParameterFileName, 0), 0);
  const FatalError error = LoadFailure();
  EXPECT_EQ(error.Message(), "Accesso negato al file");
  EXPECT_EQ(error.Detail(), std::strerror(EACCES));
}

}  // namespace
}  // namespace vardek
