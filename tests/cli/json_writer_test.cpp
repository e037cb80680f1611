#include "cli/json_writer.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace vardek {
namespace {

struct EscapeCase {
  const char* name;
  std::string bytes;
  std::string json;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class JsonStringEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscaping, GivesAValidJsonString) {
  EXPECT_EQ(JsonString(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringEscaping,
    ::testing::Values(EscapeCase{"plain", "DEK.VAR", "\"DEK.VAR\""},
                      EscapeCase{"empty", "", "\"\""}, EscapeCase{"quote", "a\"b", "\"a\\\"b\""},
                      EscapeCase{"backslash", "C:\\x", "\"C:\\\\x\""},
                      EscapeCase{"slash stays", "/dev/ttyS0", "\"/dev/ttyS0\""},
                      EscapeCase{"named controls", "\n\r\t", "\"\\n\\r\\t\""},
                      EscapeCase{"other controls", std::string("\x00\x01\x1f\x7f", 4),
                                 "\"\\u0000\\u0001\\u001f\\u007f\""},
                      EscapeCase{"two-byte UTF-8", "perch\xc3\xa9", "\"perch\xc3\xa9\""},
                      EscapeCase{"three-byte UTF-8", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
                      EscapeCase{"four-byte UTF-8", "\xf0\x9f\x93\x9e", "\"\xf0\x9f\x93\x9e\""},
                      EscapeCase{"a lone Latin-1 byte", "caf\xe9", "\"caf\\u00e9\""},
                      EscapeCase{"a stray continuation byte", "\x80", "\"\\u0080\""},
                      EscapeCase{"a cut sequence at the end", "a\xe2\x82", "\"a\\u00e2\\u0082\""},
                      EscapeCase{"an overlong form", "\xc0\xaf", "\"\\u00c0\\u00af\""},
                      EscapeCase{"a surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
                      EscapeCase{"above U+10FFFF", "\xf4\x90\x80\x80",
                                 "\"\\u00f4\\u0090\\u0080\\u0080\""},
                      EscapeCase{"0xff", "\xff", "\"\\u00ff\""}),
    [](const ::testing::TestParamInfo<EscapeCase>& param_info) {
      std::string name = param_info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(JsonWriter, PutsCommasBetweenMembersAndElementsOnly) {
  JsonWriter json;
  json.BeginObject();
  json.Key("a").Number(-1);
  json.Key("b").BeginArray().Bool(true).Null().String("x").BeginObject().EndObject().EndArray();
  json.Key("c").BeginArray().EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(), "{\"a\":-1,\"b\":[true,null,\"x\",{}],\"c\":[]}\n");
}

}  // namespace
}  // namespace vardek
