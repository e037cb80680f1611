#include "host/curses/typed_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vardek {
namespace {

// The character encoding of a locale, for the length of a test.
class TypedTextTest : public testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

  void UseLocale(const char* name) { ASSERT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name; }

  static std::vector<TerminalInput> Decode(std::string_view bytes) {
    std::vector<TerminalInput> inputs;
    AppendTypedText(bytes, inputs);
    return inputs;
  }

 private:
  std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

// Each input as "c<code point>" or "u<byte>", for comparing.
std::string Describe(const std::vector<TerminalInput>& inputs) {
  std::string text;
  for (const TerminalInput& input : inputs) {
    text += input.kind == TerminalInput::Kind::kUndecoded ? " u" : " c";
    text += std::to_string(input.value);
  }
  return text;
}

TEST_F(TypedTextTest, InUtf8EveryCharacterIsOneInputAndABadByteStandsForItself) {
  UseLocale("C.UTF-8");
  const std::pair<std::string_view, const char*> cases[] = {
      {"a5#", " c97 c53 c35"},
      {"\xC3\xA9", " c233"},                      // e acute
      {"\xE2\x82\xAC", " c8364"},                 // the euro sign
      {"\3515", " u233 c53"},                     // e acute in Latin-1, then a digit
      {"\342\202a", " u226 c97"},                 // a character broken off: one key
      {"\xA9\xC3\xA9", " u169 c233"},             // a lone continuation byte
      {"\xC3", " u195"},                          // cut short by the end of the read
      {std::string_view("\0001", 2), " c0 c49"},  // NUL
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(Describe(Decode(bytes)), expected) << expected;
  }
}

// A UTF-8 terminal's character is one key, refused once; any other byte beyond ASCII is
// one key by itself.
TEST_F(TypedTextTest, InTheCLocaleEachUtf8CharacterOrOtherByteBeyondAsciiIsOneKey) {
  UseLocale("C");
  const std::pair<std::string_view, const char*> cases[] = {
      {"1\303\2512", " c49 u195 c50"},                 // e acute
      {"\342\202\254\360\237\230\200", " u226 u240"},  // the euro sign, an emoji
      {"\303\251\303\251", " u195 u195"},              // two of them in one read
      {"\3515\351", " u233 c53 u233"},                 // e acute in Latin-1
      {"\251\251", " u169 u169"},                      // continuation bytes alone
      {"\300\251", " u192 u169"},                      // no UTF-8 lead byte
      {"\342\202", " u226"},                           // cut short by the end of the read
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(Describe(Decode(bytes)), expected) << expected;
  }
}

}  // namespace
}  // namespace vardek
