// The trapped function keys of the closing phase: when their actions run, how often,
// and that they never run inside one another.

#include <gtest/gtest.h>

#include <string>

#include "app_test_support.hpp"
#include "host/pause.hpp"

namespace vardek::testing {
namespace {

using namespace std::chrono_literals;

const Instant kPauseLength = kTick * PauseTicks(2);

class KeyModel : public ::testing::Test {
 protected:
  void SetUp() override { WriteParameterFile(SampleImage()); }

  // When the form starts waiting for its first key, in a run set up like `run`.
  template <typename... DeviceArguments>
  static Instant FormStart(DeviceArguments... device) {
    ProgramRun first(device...);
    EXPECT_EQ(first.Run(), std::nullopt);
    return first.host.Now();
  }

  ScopedWorkDir dir_;
};

// The image after the user has typed 2 over the first digit of field 1 (1000 to 2000).
std::vector<int> EditedImage() {
  Bytes image = SampleImage();
  image[0] = 208;
  image[1] = 7;
  return ValuesOf(image);
}

TEST_F(KeyModel, F1ThreeTimesEachAfterTheLastSaveSavesThreeTimes) {
  ProgramRun run;
  run.host.PressWhenIdle({'2', keys::kEsc, keys::kF1, keys::kF1, keys::kF1, keys::kF10});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.SaveCount(), 3);
  EXPECT_EQ(ReadParameterFile(), EditedImage());
}

TEST_F(KeyModel, F1ThreeTimesDuringASaveSavesOnceMore) {
  const Instant form = FormStart();
  ProgramRun run;
  run.host.PressAt(form + 1s, keys::kEsc);
  run.host.PressAt(form + 2s, keys::kF1);
  for (int i = 0; i < 3; ++i) run.host.PressAt(form + 3s, keys::kF1);
  run.host.PressWhenIdle(keys::kF10);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.SaveCount(), 2);
  // The presses cut the first save's pause short; the second save ran its pause in full.
  EXPECT_EQ(run.host.Now(), form + 3s + kPauseLength);
}

TEST_F(KeyModel, F10DuringASaveLetsItFinishThenEnds) {
  const Instant form = FormStart();
  ProgramRun run;
  run.host.PressAt(form + 1s, '2');
  run.host.PressAt(form + 1s, keys::kEsc);
  run.host.PressAt(form + 2s, keys::kF1);
  run.host.PressAt(form + 3s, keys::kF10);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.SaveCount(), 1);
  EXPECT_EQ(ReadParameterFile(), EditedImage());
  EXPECT_EQ(run.host.Now(), form + 3s);
  EXPECT_EQ(run.host.Screen().RowText(10).substr(34, 4), "Ciao");
}

TEST_F(KeyModel, ActionsStillDueAtF10RunBeforeTheEnd) {
  const Instant form = FormStart();
  ProgramRun run;
  run.host.PressAt(form + 1s, keys::kEsc);
  run.host.PressAt(form + 2s, keys::kF1);
  run.host.PressAt(form + 3s, keys::kF10);
  run.host.PressAt(form + 3s, keys::kF1);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.SaveCount(), 2);
  EXPECT_EQ(run.host.Now(), form + 3s + kPauseLength);
}

TEST_F(KeyModel, KeysThatAreNotArmedAreLeftUnread) {
  ProgramRun run;
  run.host.PressWhenIdle({keys::kEsc, keys::kF2, 'a', keys::kF10});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.host.Keys().ReadKey(), keys::kF2);
  EXPECT_EQ(run.host.Keys().ReadKey(), 'a');
  // Without a device F2 is not armed: nothing is opened or sent after the search.
  ProgramRun search_only;
  search_only.host.PressWhenIdle(keys::kEsc);
  EXPECT_EQ(search_only.Run(), std::nullopt);
  for (const int port : {1, 2}) {
    EXPECT_EQ(run.host.SimSerial().OpenCount(port), search_only.host.SimSerial().OpenCount(port));
  }
  EXPECT_EQ(run.host.SimSerial().Sent().size(), search_only.host.SimSerial().Sent().size());
  EXPECT_EQ(run.host.WaitsShowing(20, kUpdateMessage), 0);
}

TEST_F(KeyModel, F2SendsTheBytesThatDifferFromTheDevice) {
  Bytes eeprom = SampleImage();
  eeprom[5] = 0;
  eeprom[40] = 7;
  ProgramRun run(eeprom);
  run.host.PressWhenIdle({keys::kEsc, keys::kF2, keys::kF10});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.device->WriteCount(), 2);
  EXPECT_EQ(run.device->Contents(), EepromOf(SampleImage()));
}

// Which action each wait belonged to, by its message on row 20, in order: "U" for the
// update, "S" for the save, each run counted once.
std::string ActionTrace(const RecordingHost& host) {
  std::string trace;
  char last = ' ';
  for (const TextScreen& screen : host.Snapshots()) {
    const std::string row = screen.RowText(20);
    const char now = row.find(kUpdateMessage) != std::string::npos ? 'U'
                     : row.find(kSaveMessage) != std::string::npos ? 'S'
                                                                   : ' ';
    if (now != last && now != ' ') trace.push_back(now);
    last = now;
  }
  return trace;
}

TEST_F(KeyModel, F1AndF2DuringAnUpdateRunAfterItOneAtATime) {
  Bytes eeprom = SampleImage();
  eeprom[0] = 1;
  eeprom[63] = 0;
  SimDeviceOptions slow;
  slow.ack_delay = 1s;  // each write takes over a second
  const Instant form = FormStart(eeprom, slow);
  ProgramRun run(eeprom, slow);
  run.host.PressAt(form + 1s, keys::kEsc);
  run.host.PressAt(form + 2s, keys::kF2);
  run.host.PressAt(form + 2500ms, keys::kF1);
  run.host.PressAt(form + 2500ms, keys::kF2);
  run.host.PressWhenIdle(keys::kF10);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(ActionTrace(run.host), "USU");
  EXPECT_EQ(run.device->WriteCount(), 4);
  EXPECT_EQ(ReadParameterFile(), ValuesOf(SampleImage()));
}

}  // namespace
}  // namespace vardek::testing
