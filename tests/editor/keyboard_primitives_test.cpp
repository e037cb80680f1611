#include "editor/keyboard_primitives.hpp"

#include <gtest/gtest.h>

#include "host/sim/sim_host.hpp"

namespace vardek {
namespace {

TEST(ReadKey, ReturnsZeroAtOnceWhenNothingIsWaiting) {
  SimHost host;
  EXPECT_EQ(ReadKey(host), 0);
  EXPECT_EQ(ReadKey(host), 0);
  EXPECT_EQ(host.WaitCount(), 0u);
}

TEST(ReadKey, GivesOrdinaryKeysAsCodesAndExtendedKeysAsMinusTheirScanCode) {
  SimHost host;
  for (KeyCode key : {KeyCode{13}, KeyCode{-77}, KeyCode{-82}, KeyCode{-119}, KeyCode{-59}}) {
    host.PressNow(key);
  }
  EXPECT_EQ(ReadKey(host), 13);
  EXPECT_EQ(ReadKey(host), -77);
  EXPECT_EQ(ReadKey(host), -82);
  EXPECT_EQ(ReadKey(host), -119);
  EXPECT_EQ(ReadKey(host), -59);
  EXPECT_EQ(ReadKey(host), 0);
}

TEST(InsertState, FollowsEveryInsPressWhetherReadOrNot) {
  SimHost host;
  EXPECT_EQ(InsertState(host), 0);
  host.PressNow(keys::kIns);
  EXPECT_EQ(InsertState(host), -1);
  EXPECT_EQ(InsertState(host), -1) << "reading the state changes nothing";
  host.PressNow(keys::kIns);
  host.PressNow(keys::kIns);
  EXPECT_EQ(InsertState(host), -1) << "two presses cancel out";
  EXPECT_EQ(ReadKey(host), keys::kIns);
  EXPECT_EQ(InsertState(host), -1) << "consuming an Ins does not flip it back";
}

TEST(ErrorBeep, SoundsOnTheHostSpeaker) {
  SimHost host;
  ErrorBeep(host);
  ErrorBeep(host);
  EXPECT_EQ(host.BeepCount(), 2u);
}

struct CaseCase {
  KeyCode in;
  KeyCode upper;
  KeyCode lower;
};

TEST(CaseConversion, ChangesOnlyTheAsciiLetters) {
  const CaseCase cases[] = {{64, 64, 64},    {65, 65, 97},    {90, 90, 122},     {91, 91, 91},
                            {96, 96, 96},    {97, 65, 97},    {122, 90, 122},    {123, 123, 123},
                            {'5', '5', '5'}, {'#', '#', '#'}, {130, 130, 130},   {142, 142, 142},
                            {-77, -77, -77}, {-59, -59, -59}, {0, 0, 0},         {-65, -65, -65},
                            {-90, -90, -90}, {-97, -97, -97}, {-122, -122, -122}};
  for (const CaseCase& c : cases) {
    EXPECT_EQ(ToUpperCase(c.in), c.upper) << "code " << c.in;
    EXPECT_EQ(ToLowerCase(c.in), c.lower) << "code " << c.in;
  }
}

}  // namespace
}  // namespace vardek
