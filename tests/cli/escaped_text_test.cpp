#include "cli/escaped_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vardek {
namespace {

TEST(EscapedText, ControlCharactersAndTheBackslashAreWrittenOut) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"a\tb", "a\\tb"},
      {"a\nb", "a\\nb"},
      {"a\rb", "a\\rb"},
      {"a\\tb", "a\\\\tb"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
      {"caf\xc3\xa8", "caf\xc3\xa8"},  // UTF-8 stays as it is
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(EscapedText(text), escaped) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace vardek
