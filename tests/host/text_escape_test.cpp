#include "host/text_escape.hpp"

#include <gtest/gtest.h>

namespace vardek {
namespace {

TEST(EscapeControls, LeavesNoControlCharacterForTheTerminal) {
  const struct {
    const char* name;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain text", "/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"the named controls", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"an escape sequence", "\x1b[2J\x1b]0;x\x07", "\\033[2J\\033]0;x\\x07"},
      {"NUL and DEL", std::string("\0\x7f", 2), "\\x00\\x7f"},
      {"other C0 controls", "\x01\x08\x1f", "\\x01\\x08\\x1f"},
      {"accented letters stay", "perch\xc3\xa9 citt\xc3\xa0", "perch\xc3\xa9 citt\xc3\xa0"},
      {"a C1 control in UTF-8 (CSI)",
       "a\xc2\x9b"
       "2J",
       "a\\xc2\\x9b2J"},
      {"the first character past C1 stays", "\xc2\xa0", "\xc2\xa0"},
      {"an 8-bit CSI, not UTF-8",
       "\x9b"
       "2J",
       "\\x9b2J"},
      {"a Latin-1 byte", "caf\xe9", "caf\\xe9"},
      {"a cut sequence", "a\xe2\x82", "a\\xe2\\x82"},
      {"a backslash doubles", "C:\\x", "C:\\\\x"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(EscapeControls(test.bytes), test.shown) << test.name;
  }
}

}  // namespace
}  // namespace vardek
