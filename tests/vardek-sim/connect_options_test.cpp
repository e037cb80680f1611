/*
 * Parses argument lists that use --connect or --break-on and checks either the resulting options
 * or the exact refusal text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vardek-sim/tool_options.hpp"

namespace vardek {
namespace {

// The list holds the arguments alone, without a program name in front.
ParsedCommandLine Parse(const std::vector<const char*>& arguments) {
  return ParseCommandLine(std::span<const char* const>(arguments.data(), arguments.size()));
}

// One option takes its value as the next argument, the other after an equals sign; both forms are
// accepted.
TEST(ConnectOptions, ConnectTakesThePlaceOfLinkWithABreakLetter) {
  const ParsedCommandLine parsed = Parse({"--connect", "/tmp/com1.sock", "--break-on=Y"});
  // Stops the test on a refusal, since the lines below dereference the options.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->connect, "/tmp/com1.sock");
  EXPECT_EQ(parsed.options->break_on, 'Y');
  EXPECT_TRUE(parsed.options->link.empty());
}

// `error` is compared whole, so rewording a message in the parser means changing it here too.
struct RefusedCase {
  const char* name;
  std::vector<const char*> arguments;
  std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class ConnectOptionsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ConnectOptionsRefused, SaysWhy) {
  const ParsedCommandLine parsed = Parse(GetParam().arguments);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, GetParam().error);
}

// Giving neither target and giving both are refused with the same message. A break letter must be
// a single command letter, so "W" and "YZ" fail even with --connect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectOptionsRefused,
    ::testing::Values(
        RefusedCase{"Neither", {"--pace"}, "one of --link PATH and --connect SOCKET is required"},
        RefusedCase{"Both",
                    {"--link", "/tmp/l", "--connect", "/tmp/s"},
                    "one of --link PATH and --connect SOCKET is required"},
        RefusedCase{"BreakOnAPseudoTerminal",
                    {"--link", "/tmp/l", "--break-on", "Z"},
                    "--break-on needs --connect: a pseudo-terminal cannot carry a break"},
        RefusedCase{"BreakOnNoCommand",
                    {"--connect", "/tmp/s", "--break-on", "W"},
                    "--break-on: unusable value \"W\""},
        RefusedCase{"BreakOnTwoLetters",
                    {"--connect", "/tmp/s", "--break-on", "YZ"},
                    "--break-on: unusable value \"YZ\""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vardek
