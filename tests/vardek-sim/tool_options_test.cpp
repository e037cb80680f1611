/*
 * Checks the command line of the simulator, from the raw arguments to the ToolOptions they give,
 * the help text and the escapes in TEXT values. A valid case starts from the defaults, changes the
 * fields its option should set and compares the result with what ParseCommandLine returned. An
 * invalid case must give no options and the exact reason. Separate tests cover --connect, line
 * faults and help, and a last table checks Unescape by itself.
 */
#include "vardek-sim/tool_options.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vardek {
namespace {

using std::chrono::milliseconds;

// Gives the tests a vector to write in braces. The arguments start with the first option; there is
// no program name in front.
ParsedCommandLine Parse(const std::vector<const char*>& arguments) {
  return ParseCommandLine(arguments);
}

// Each case's own name, so that a failing case says which it is.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& case_info) {
  // googletest builds the test's full name from this, so the names in one table have to differ and
  // hold no blanks or punctuation.
  return case_info.param.name;
}

// Every field, so that an option that sets nothing, or the wrong field, shows.
void ExpectSameOptions(const ToolOptions& actual, const ToolOptions& expected) {
  // These are EXPECTs, so one run reports each compared field that differs instead of stopping at
  // the first.
  EXPECT_EQ(actual.link, expected.link);
  EXPECT_EQ(actual.eeprom, expected.eeprom);
  EXPECT_EQ(actual.log, expected.log);
  const SimDeviceOptions& a = actual.device;
  const SimDeviceOptions& e = expected.device;
  EXPECT_EQ(a.silent, e.silent);
  EXPECT_EQ(a.probe_reply, e.probe_reply);
  EXPECT_EQ(a.wrong_checksum_tries, e.wrong_checksum_tries);
  EXPECT_EQ(a.readout_lines, e.readout_lines);
  EXPECT_EQ(a.line_feed_after_cr, e.line_feed_after_cr);
  EXPECT_EQ(a.ack_delay, e.ack_delay);
  EXPECT_EQ(a.reply_byte, e.reply_byte);
  EXPECT_EQ(a.extra_after_ack, e.extra_after_ack);
  EXPECT_EQ(a.flood_bytes, e.flood_bytes);
  EXPECT_EQ(a.line_fault, e.line_fault);
  EXPECT_EQ(a.paced, e.paced);
  EXPECT_EQ(a.answer_delay, e.answer_delay);
}

// The options of "--link L" alone: the device's defaults, answering at once.
ToolOptions Defaults() {
  ToolOptions options;
  options.link = "L";
  // Set explicitly, so the expected value does not lean on the default of the device's own struct;
  // the Pace case turns it on.
  options.device.paced = false;
  return options;
}

// The arguments are what a user would add to a working command line, and expect describes their
// effect as a change, so a row names just the fields it is about.
struct ValidCase {
  const char* name;
  std::vector<const char*> arguments;        // after "--link L"
  std::function<void(ToolOptions&)> expect;  // applied to the defaults
};

void PrintTo(const ValidCase& tested, std::ostream* out) {
  *out << tested.name;
}

class ValidOptions : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidOptions, SetWhatTheySay) {
  // A command line needs --link or --connect to be accepted, so the shortest valid beginning is
  // put before each case's own arguments.
  std::vector<const char*> arguments = {"--link", "L"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ParsedCommandLine parsed = Parse(arguments);
  // The options are dereferenced below, so a refused line has to end the test here; the parser's
  // reason is printed with it.
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_FALSE(parsed.help);
  ToolOptions expected = Defaults();
  // The change is made to a fresh set of defaults. An option that also disturbed another compared
  // field would therefore fail, not just one that had no effect.
  GetParam().expect(expected);
  ExpectSameOptions(*parsed.options, expected);
}

// A value may follow "=" or be the next argument, even one that begins with a dash, such as -1.
// "OK\\r" is four characters on the command line, O, K, a backslash and r, and becomes three
// bytes. An empty --probe-reply= is a valid value that clears the default reply, unlike an empty
// --link=. LinkGivenLater runs as "--link L --link M", so the last one wins. 65 lines, byte 255
// and a flood of 10000000 are the highest values accepted.
INSTANTIATE_TEST_SUITE_P(
    ToolOptions, ValidOptions,
    ::testing::Values(
        ValidCase{"LinkAlone", {}, [](ToolOptions&) {}},
        ValidCase{"LinkAfterEquals",
                  {"--link=/tmp/other"},
                  [](ToolOptions& o) { o.link = "/tmp/other"; }},
        ValidCase{"Eeprom", {"--eeprom", "dev.var"}, [](ToolOptions& o) { o.eeprom = "dev.var"; }},
        ValidCase{"Log", {"--log=traffic.log"}, [](ToolOptions& o) { o.log = "traffic.log"; }},
        ValidCase{"Pace", {"--pace"}, [](ToolOptions& o) { o.device.paced = true; }},
        ValidCase{"Silent", {"--silent"}, [](ToolOptions& o) { o.device.silent = true; }},
        ValidCase{
            "CrOnly", {"--cr-only"}, [](ToolOptions& o) { o.device.line_feed_after_cr = false; }},
        ValidCase{"ProbeReplyWithCarriageReturn",
                  {"--probe-reply", "OK\\r"},
                  [](ToolOptions& o) { o.device.probe_reply = "OK\r"; }},
        ValidCase{"ProbeReplyEmpty",
                  {"--probe-reply="},
                  [](ToolOptions& o) { o.device.probe_reply.clear(); }},
        ValidCase{"ExtraAfterAckEscapes",
                  {"--extra-after-ack=\\x06\\r\\n"},
                  [](ToolOptions& o) { o.device.extra_after_ack = "\x06\r\n"; }},
        ValidCase{"WrongChecksum",
                  {"--wrong-checksum", "3"},
                  [](ToolOptions& o) { o.device.wrong_checksum_tries = 3; }},
        ValidCase{"LinesNone", {"--lines=0"}, [](ToolOptions& o) { o.device.readout_lines = 0; }},
        ValidCase{
            "LinesAll", {"--lines", "65"}, [](ToolOptions& o) { o.device.readout_lines = 65; }},
        ValidCase{"AnswerDelay",
                  {"--answer-delay", "20"},
                  [](ToolOptions& o) { o.device.answer_delay = milliseconds(20); }},
        ValidCase{"AckDelay",
                  {"--ack-delay=1500"},
                  [](ToolOptions& o) { o.device.ack_delay = milliseconds(1500); }},
        ValidCase{"ReplyByteNone",
                  {"--reply-byte", "-1"},
                  [](ToolOptions& o) { o.device.reply_byte = -1; }},
        ValidCase{"ReplyByteHighest",
                  {"--reply-byte=255"},
                  [](ToolOptions& o) { o.device.reply_byte = 255; }},
        ValidCase{"Flood", {"--flood", "600"}, [](ToolOptions& o) { o.device.flood_bytes = 600; }},
        ValidCase{"FloodAfterEquals",
                  {"--flood=10000000"},
                  [](ToolOptions& o) { o.device.flood_bytes = 10'000'000; }},
        ValidCase{"RepeatedOptionTakesTheLast",
                  {"--flood=1", "--flood=2"},
                  [](ToolOptions& o) { o.device.flood_bytes = 2; }},
        ValidCase{"LinkGivenLater", {"--link", "M"}, [](ToolOptions& o) { o.link = "M"; }},
        // The parser is vardek's: a long option may be shortened to a prefix of its own.
        ValidCase{"Prefix",
                  {"--fl=600", "--si"},
                  [](ToolOptions& o) {
                    // "--fl" is enough because --flood is the one option that begins so; "--li"
                    // fits several and is refused among the invalid cases.
                    o.device.flood_bytes = 600;
                    o.device.silent = true;
                  }}),
    CaseName<ValidCase>);

// Unlike ValidCase, the arguments are the whole command line, since some cases are about a missing
// --link.
struct InvalidCase {
  const char* name;
  std::vector<const char*> arguments;
  const char* error;  // the reason, as given on standard error
};

void PrintTo(const InvalidCase& tested, std::ostream* out) {
  *out << tested.name;
}

class InvalidOptions : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidOptions, AreRefusedWithTheirReason) {
  const ParsedCommandLine parsed = Parse(GetParam().arguments);
  EXPECT_FALSE(parsed.options.has_value());
  // A refusal is kept apart from a request for help: both come without options, so a caller needs
  // this flag to tell them apart.
  EXPECT_FALSE(parsed.help);
  // The whole message is compared, not a part of it, so a change of wording in the parser has to
  // be made here too.
  EXPECT_EQ(parsed.error, GetParam().error);
}

// The first mistake from the left is the one reported: "--flood=x --bogus" complains about x, and
// "L --help" about L. After "--" even --pace is an operand and so unknown. 66 lines, bytes 256 and
// -2 and a flood of 10000001 lie one past the accepted ends. Giving both --link and --connect gets
// the same message as giving neither. The value in a message is the text as typed, so "\\q" is
// quoted with its backslash.
INSTANTIATE_TEST_SUITE_P(
    ToolOptions, InvalidOptions,
    ::testing::Values(
        InvalidCase{"Nothing", {}, "one of --link PATH and --connect SOCKET is required"},
        InvalidCase{"NoLink", {"--pace"}, "one of --link PATH and --connect SOCKET is required"},
        InvalidCase{"LinkWithoutValue", {"--link"}, "--link needs a value"},
        InvalidCase{"LinkEmpty", {"--link="}, "--link: unusable value \"\""},
        InvalidCase{
            "EepromEmpty", {"--link", "L", "--eeprom", ""}, "--eeprom: unusable value \"\""},
        InvalidCase{"Unknown", {"--link", "L", "--speed", "9600"}, "unknown option --speed"},
        InvalidCase{"UnknownWithValue", {"--bogus=1"}, "unknown option --bogus=1"},
        InvalidCase{"NotAnOption", {"L"}, "unknown option L"},
        InvalidCase{"NotAnOptionBeforeHelp", {"L", "--help"}, "unknown option L"},
        InvalidCase{
            "OperandAfterDashDash", {"--link", "L", "--", "--pace"}, "unknown option --pace"},
        InvalidCase{"UnknownShort", {"--link", "L", "-px"}, "unknown option -px"},
        InvalidCase{"AmbiguousPrefix",
                    {"--link", "L", "--li=1"},
                    "ambiguous option --li (could be --link, --lines, --line-fault)"},
        InvalidCase{"BadValueBeforeUnknown",
                    {"--link", "L", "--flood=x", "--bogus"},
                    "--flood: unusable value \"x\""},
        InvalidCase{"FlagWithValue", {"--link", "L", "--pace=1"}, "--pace takes no value"},
        InvalidCase{
            "FloodNegative", {"--link", "L", "--flood", "-1"}, "--flood: unusable value \"-1\""},
        InvalidCase{"FloodTooLarge",
                    {"--link", "L", "--flood=10000001"},
                    "--flood: unusable value \"10000001\""},
        InvalidCase{
            "FloodNotANumber", {"--link", "L", "--flood=6x"}, "--flood: unusable value \"6x\""},
        InvalidCase{"FloodWithoutValue", {"--link", "L", "--flood"}, "--flood needs a value"},
        InvalidCase{
            "LinesTooMany", {"--link", "L", "--lines=66"}, "--lines: unusable value \"66\""},
        InvalidCase{"ReplyByteTooLarge",
                    {"--link", "L", "--reply-byte=256"},
                    "--reply-byte: unusable value \"256\""},
        InvalidCase{"ReplyByteTooSmall",
                    {"--link", "L", "--reply-byte=-2"},
                    "--reply-byte: unusable value \"-2\""},
        InvalidCase{"AnswerDelayTooLong",
                    {"--link", "L", "--answer-delay=600001"},
                    "--answer-delay: unusable value \"600001\""},
        InvalidCase{"ProbeReplyBadEscape",
                    {"--link", "L", "--probe-reply=\\q"},
                    "--probe-reply: unusable value \"\\q\""},
        InvalidCase{"ExtraAfterAckShortHex",
                    {"--link", "L", "--extra-after-ack=\\x4"},
                    "--extra-after-ack: unusable value \"\\x4\""},
        InvalidCase{"LinkAndConnect",
                    {"--link", "L", "--connect", "S"},
                    "one of --link PATH and --connect SOCKET is required"},
        InvalidCase{"BreakOnAPseudoTerminal",
                    {"--link", "L", "--break-on", "Z"},
                    "--break-on needs --connect: a pseudo-terminal cannot carry a break"},
        InvalidCase{"BreakOnNoCommand",
                    {"--connect", "S", "--break-on", "W"},
                    "--break-on: unusable value \"W\""},
        InvalidCase{"BreakOnTwoLetters",
                    {"--connect", "S", "--break-on", "YZ"},
                    "--break-on: unusable value \"YZ\""}),
    CaseName<InvalidCase>);

// Nothing puts "--link L" in front here, because --connect excludes it. The break letter is
// accepted on this path, while the same option with --link is refused.
TEST(ToolOptions, ConnectTakesThePlaceOfLinkWithABreakLetter) {
  const ParsedCommandLine parsed = Parse({"--connect", "/tmp/com1.sock", "--break-on=Y"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->connect, "/tmp/com1.sock");
  EXPECT_EQ(parsed.options->break_on, 'Y');
  // The empty link tells the rest of the program that no symbolic link was asked for.
  EXPECT_TRUE(parsed.options->link.empty());
}

// The last spelling has no value, yet it gets this reason and not "needs a value", as a bare
// --link or --flood does: no value could make the option usable.
TEST(ToolOptions, LineFaultsAreRefusedWithTheReason) {
  for (const char* kind : {"--line-fault=break", "--line-fault=framing", "--line-fault"}) {
    const ParsedCommandLine parsed = Parse({"--link", "L", kind});
    EXPECT_FALSE(parsed.options.has_value()) << kind;
    // A search for the telling part of the message, so the words around it may differ between the
    // three spellings.
    EXPECT_NE(parsed.error.find("a pseudo-terminal cannot carry a break or a framing error"),
              std::string::npos)
        << parsed.error;
  }
}

// Reading stops at --help, so the unknown --bogus after it is not reported. A mistake before
// --help still counts, as the case NotAnOptionBeforeHelp shows.
TEST(ToolOptions, HelpWinsOverEverythingBeforeIt) {
  const ParsedCommandLine parsed = Parse({"--flood=1", "--help", "--bogus"});
  EXPECT_TRUE(parsed.help);
  EXPECT_FALSE(parsed.options.has_value());
  // Ties the help to the parser's options: the text has to show --flood together with the name of
  // its value.
  EXPECT_NE(HelpText().find("--flood N"), std::string_view::npos);
}

TEST(ToolOptions, HelpListsTheTableInTwoColumns) {
  const std::string help = HelpText();
  // Each piece begins with a line break, so it matches from the start of a row. The second column
  // starts after 25 characters: 2 + 11 for "--link PATH" + 12 blanks, or 2 + 22 for
  // "--extra-after-ack TEXT" + 1 blank. A wrapped description continues at the same column. The
  // last piece also fixes the blank line between the table and the paragraph on TEXT.
  for (const char* rows :
       {"\n  --link PATH            where to publish the slave's path (required); an "
        "old symbolic\n                         link there is replaced",
        "\n  --extra-after-ack TEXT bytes sent right after that reply\n",
        "\n  --version              the version and the licence\n\nTEXT may"}) {
    EXPECT_NE(help.find(rows), std::string::npos) << rows;
  }
}

// The text is what the program receives; in the source each of its backslashes is written twice.
struct EscapeCase {
  const char* name;
  const char* text;
  std::optional<std::string> bytes;  // nothing: refused
};

void PrintTo(const EscapeCase& tested, std::ostream* out) {
  *out << tested.name;
}

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, BecomeTheirBytes) {
  // Both sides are optional, so a refusal equals just std::nullopt and would not pass for an empty
  // result.
  EXPECT_EQ(Unescape(GetParam().text), GetParam().bytes);
}

// Escapes are taken from left to right, so in BackslashThenR the two backslashes become one and
// the r stays a letter instead of making a carriage return. "\\x" needs two hex digits, in either
// case: \x41 is A and \xFf is 255, while \x4 is refused. HexNul gives its length of 3, because a
// string built from the bare literal would end at the zero byte after "a". A backslash with
// nothing behind it is refused, not kept.
INSTANTIATE_TEST_SUITE_P(
    ToolOptions, Escapes,
    ::testing::Values(EscapeCase{"Plain", "Err.", "Err."},
                      EscapeCase{"CarriageReturn", "\\r", "\r"},
                      EscapeCase{"LineFeed", "\\n", "\n"}, EscapeCase{"Tab", "\\t", "\t"},
                      EscapeCase{"Backslash", "\\\\", "\\"},
                      EscapeCase{"DefaultProbeReply", "Err.\\r\\n", "Err.\r\n"},
                      EscapeCase{"Hex", "\\x41\\x0d\\xFf", "A\r\xff"},
                      EscapeCase{"HexNul", "a\\x00b", std::string("a\0b", 3)},
                      EscapeCase{"BackslashThenR", "\\\\r", "\\r"},
                      EscapeCase{"TrailingBackslash", "ab\\", std::nullopt},
                      EscapeCase{"HexWithoutDigits", "\\x", std::nullopt},
                      EscapeCase{"HexOneDigit", "\\x4", std::nullopt},
                      EscapeCase{"HexNotADigit", "\\xg0", std::nullopt},
                      EscapeCase{"UnknownEscape", "\\e", std::nullopt}),
    CaseName<EscapeCase>);

}  // namespace
}  // namespace vardek
