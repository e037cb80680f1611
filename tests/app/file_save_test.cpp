#include "app/file_save.hpp"

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.hpp"
#include "held_save.hpp"
#include "host/fatal_error.hpp"
#include "host/pause.hpp"
#include "host/sim/memory_file_system.hpp"
#include "model/param_file.hpp"
#include "model/temp_folder.hpp"

namespace vardek {
namespace {

constexpr int kRow = 20;
const std::string kSavingLine =
    std::string(32, ' ') + "Copia parametri su file DEK.VAR" + std::string(17, ' ');

class FileSaveOnScreenTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // What the closing phase leaves on row 20 before the first save.
    host_.Screen().Locate(kRow, 10);
    host_.Screen().SetColor(14, 0);
    host_.Screen().PrintLine("F1  Copia parametri attuali sul file DEK.VAR");
  }

  // Row 20 ends blank in colour 7 on 0 with the cursor below it after the two-second
  // pause, whether the save worked or not.
  void ExpectRowClearedAfterPause() {
    EXPECT_EQ(host_.Now(), kTick * PauseTicks(2));
    EXPECT_EQ(host_.Screen().RowText(kRow), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(host_.Screen().At(kRow, column), (Cell{' ', 7, 0})) << column;
    EXPECT_EQ(host_.Screen().CursorRow(), kRow + 1);
    EXPECT_EQ(host_.Screen().CursorColumn(), 1);
  }

  // Row 20 as the save's one pause began, since afterwards it is blank again.
  const TextScreen& ShownDuringPause() {
    EXPECT_EQ(host_.Snapshots().size(), 1u);
    return host_.Snapshots().empty() ? host_.Screen() : host_.Snapshots().front();
  }

  void ExpectFailureShown(const std::string& cause) {
    std::string line = "Errore: " + cause + " - DEK.VAR non salvato";
    line.resize(80, ' ');
    const TextScreen& shown = ShownDuringPause();
    EXPECT_EQ(shown.RowText(kRow), line);
    EXPECT_EQ(shown.At(kRow, 1), (Cell{'E', 15, 4}));
    ExpectRowClearedAfterPause();
  }

  ProgramState state_;
  testing::RecordingHost host_;
};

TEST_F(FileSaveOnScreenTest, SavesAndReportsOnRowTwenty) {
  state_.WorkingImage[0] = 42;
  SaveParameterFileOnScreen(state_, host_);
  EXPECT_EQ(ReadFile(kParameterFileName), ParameterFileText(state_.WorkingImage));
  const TextScreen& shown = ShownDuringPause();
  EXPECT_EQ(shown.RowText(kRow), kSavingLine);
  EXPECT_EQ(shown.At(kRow, 1), (Cell{' ', 15, 0}));
  ExpectRowClearedAfterPause();
}

TEST_F(FileSaveOnScreenTest, FolderInPlaceOfTheFileIsShown) {
  ASSERT_EQ(::mkdir(kParameterFileName, 0755), 0);
  SaveParameterFileOnScreen(state_, host_);
  EXPECT_TRUE(std::filesystem::is_directory(kParameterFileName));
  ExpectFailureShown("cartella al posto del file");
}

// The current folder removed from under the program: the save is refused, not fatal.
TEST_F(FileSaveOnScreenTest, RemovedFolderIsShown) {
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  SaveParameterFileOnScreen(state_, host_);
  ExpectFailureShown("cartella non trovata");
}

// F1 saves through the same code as the command line: another user's link in a sticky
// folder anyone may write is not followed, and the row says so.
TEST_F(FileSaveOnScreenTest, AnotherUsersLinkInAStickyFolderIsRefused) {
  MemoryFileSystem files;
  files.AddFolder("/work", 01777, 0);
  files.AddFile("/srv/secret", "1\r\n", 0600);
  files.AddLink(kParameterFileName, "/srv/secret", 1000);
  host_.UseFiles(files);
  SaveParameterFileOnScreen(state_, host_);
  EXPECT_EQ(files.Contents("/srv/secret"), "1\r\n");
  ExpectFailureShown("collegamento simbolico non sicuro");
}

// A signal during the save ends the program only once DEK.VAR is whole: renamed, or
// left as it was with no temporary file beside it.
TEST_F(FileSaveOnScreenTest, ASignalDuringTheSaveEndsTheProgramAfterIt) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    for (const int flush_error : {0, EIO}) {
      WriteFile(kParameterFileName, "1\r\n");
      state_.WorkingImage[0] = 42;
      const int status =
          testing::StatusWithSignalDuringSave(number, flush_error, [&](FileSystem& files) {
            host_.UseFiles(files);
            try {
              SaveParameterFileOnScreen(state_, host_);
            } catch (const TerminationRequested& request) {
              return 128 + request.Signal();
            }
            return 0;
          });
      EXPECT_EQ(status, 128 + number) << number << " flush error " << flush_error;
      EXPECT_EQ(FolderEntries(), std::vector<std::string>{kParameterFileName});
      EXPECT_EQ(ReadFile(kParameterFileName),
                flush_error == 0 ? ParameterFileText(state_.WorkingImage) : "1\r\n");
    }
  }
}

}  // namespace
}  // namespace vardek
