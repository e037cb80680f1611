#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "host/pause.hpp"
#include "host/sim/sim_host.hpp"
#include "model/param_file.hpp"
#include "temp_folder.hpp"

namespace vardek {
namespace {

constexpr int kRow = 20;
const std::string kSavingLine =
    std::string(32, ' ') + "Copia parametri su file DEK.VAR" + std::string(17, ' ');

// Keeps what row 20 shows each time the save waits, since afterwards it is blank again.
class RecordingHost : public SimHost {
 public:
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override {
    rows.push_back(Screen().RowText(kRow));
    first_cells.push_back(Screen().At(kRow, 1));
    SimHost::WaitUntil(deadline, ready);
  }
  std::vector<std::string> rows;
  std::vector<Cell> first_cells;
};

class SaveParameterFileTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    for (std::size_t index = 0; index < kImageSize; ++index)
      state_.WorkingImage[index] = static_cast<std::int16_t>((index * 37) % 256);
    // What the closing phase leaves on row 20 before the first save.
    host_.Screen().Locate(kRow, 10);
    host_.Screen().SetColor(14, 0);
    host_.Screen().PrintLine("F1  Copia parametri attuali sul file DEK.VAR");
  }

  std::string ExpectedFile() const {
    std::string text;
    for (std::size_t index = 0; index < 64; ++index)
      text += std::to_string(state_.WorkingImage[index]) + "\r\n";
    return text;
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

  void ExpectFailureShown(const std::string& cause) {
    ASSERT_EQ(host_.rows.size(), 1u);
    std::string line = "Errore: " + cause + " - DEK.VAR non salvato";
    line.resize(80, ' ');
    EXPECT_EQ(host_.rows[0], line);
    EXPECT_EQ(host_.first_cells[0], (Cell{'E', 15, 4}));
    ExpectRowClearedAfterPause();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"DEK.VAR"});
  }

  ProgramState state_;
  RecordingHost host_;
};

TEST_F(SaveParameterFileTest, WritesSixtyFourCrLfLinesAndReportsOnRowTwenty) {
  state_.WorkingImage[5] = -128;
  state_.WorkingImage[6] = 7;
  state_.WorkingImage[7] = 255;
  SaveParameterFile(state_, host_);
  const std::string written = ReadFile(kParameterFileName);
  EXPECT_EQ(written, ExpectedFile());
  EXPECT_NE(written.find("\r\n-128\r\n7\r\n255\r\n"), std::string::npos);
  ASSERT_EQ(host_.rows.size(), 1u);
  EXPECT_EQ(host_.rows[0], kSavingLine);
  EXPECT_EQ(host_.first_cells[0], (Cell{' ', 15, 0}));
  ExpectRowClearedAfterPause();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"DEK.VAR"});
}

TEST_F(SaveParameterFileTest, SavedFileLoadsBackTheSameBytes) {
  state_.WorkingImage[3] = -1;
  SaveParameterFile(state_, host_);
  ProgramState loaded;
  LoadParameterFile(loaded, host_);
  for (std::size_t index = 0; index < 64; ++index) {
    const std::int16_t saved = state_.WorkingImage[index];
    EXPECT_EQ(loaded.WorkingImage[index], saved < 0 ? saved + 256 : saved) << index;
  }
  for (std::size_t index = 64; index < kImageSize; ++index)
    EXPECT_EQ(loaded.WorkingImage[index], 0);
}

TEST_F(SaveParameterFileTest, ReplacesTheOldFileKeepingItsPermissions) {
  WriteFile(kParameterFileName, std::string(500, '1'));
  ASSERT_EQ(::chmod(kParameterFileName, 0640), 0);
  SaveParameterFile(state_, host_);
  EXPECT_EQ(ReadFile(kParameterFileName), ExpectedFile());
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The set-user-ID, set-group-ID and sticky bits of the old file are not carried over,
// whether DEK.VAR is the file or a symbolic link to it (which stays a link).
TEST_F(SaveParameterFileTest, KeepsOnlyThePermissionBitsOfTheOldFile) {
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "through a symbolic link" : "the file itself");
    const char* old_file = through_link ? "target.var" : kParameterFileName;
    WriteFile(old_file, std::string(64, '1'));
    ASSERT_EQ(::chmod(old_file, 07750), 0);
    if (through_link) {
      ASSERT_EQ(::symlink(old_file, kParameterFileName), 0);
    }
    SaveParameterFile(state_, host_);
    struct stat status {};
    ASSERT_EQ(::lstat(kParameterFileName, &status), 0);
    EXPECT_EQ(S_ISLNK(status.st_mode), through_link);
    ASSERT_EQ(::lstat(old_file, &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    EXPECT_EQ(ReadFile(old_file), ExpectedFile());
    ASSERT_EQ(::unlink(kParameterFileName), 0);
    if (through_link) {
      ASSERT_EQ(::unlink(old_file), 0);
    }
  }
}

// F1 on a DEK.VAR that links, through another link, to a parameter file shared from
// another folder: the shared file gets the values and every link stays what it was.
TEST_F(SaveParameterFileTest, AChainOfLinksStaysAndTheSharedFileIsSaved) {
  std::filesystem::create_directory("shared");
  WriteFile("shared/plant.var", "5\r\n");
  ASSERT_EQ(::symlink("plant.var", "shared/current.var"), 0);
  ASSERT_EQ(::symlink("shared/current.var", kParameterFileName), 0);
  SaveParameterFile(state_, host_);
  EXPECT_EQ(ReadFile("shared/plant.var"), ExpectedFile());
  for (const char* link : {kParameterFileName, "shared/current.var"}) {
    struct stat status {};
    ASSERT_EQ(::lstat(link, &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
  }
  EXPECT_EQ(host_.rows, std::vector<std::string>{kSavingLine}) << "no failure shown";
}

TEST_F(SaveParameterFileTest, NewFileGetsTheUsualPermissions) {
  const mode_t previous = ::umask(022);
  SaveParameterFile(state_, host_);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(SaveParameterFileTest, FailedWriteLeavesTheOldFileAndTheProgramGoesOn) {
  const std::string old_text = "1\r\n2\r\n";
  WriteFile(kParameterFileName, old_text);
  ASSERT_EQ(::chmod(kParameterFileName, 0600), 0);
  // A file size limit makes the write fail part way, for root too.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 100;
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveParameterFile(state_, host_);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  ExpectFailureShown("file troppo grande");

  // F1 again, once the cause is gone.
  SaveParameterFile(state_, host_);
  EXPECT_EQ(ReadFile(kParameterFileName), ExpectedFile());
}

TEST_F(SaveParameterFileTest, FolderInPlaceOfTheFileIsReported) {
  ASSERT_EQ(::mkdir(kParameterFileName, 0755), 0);
  SaveParameterFile(state_, host_);
  EXPECT_TRUE(std::filesystem::is_directory(kParameterFileName));
  ExpectFailureShown("cartella al posto del file");
}

TEST_F(SaveParameterFileTest, ReadOnlyFolderIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string old_text = "5\r\n";
  WriteFile(kParameterFileName, old_text);
  ASSERT_EQ(::chmod(".", 0555), 0);
  SaveParameterFile(state_, host_);
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  ExpectFailureShown("permesso negato");
}

// A file without a write bit is refused also when root saves it: the user marked it.
TEST_F(SaveParameterFileTest, ReadOnlyFileIsReportedAndKept) {
  const std::string old_text = "5\r\n";
  WriteFile(kParameterFileName, old_text);
  ASSERT_EQ(::chmod(kParameterFileName, 0444), 0);
  SaveParameterFile(state_, host_);
  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  ExpectFailureShown("permesso negato");
}

TEST_F(SaveParameterFileTest, RemovedFolderIsReported) {
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  SaveParameterFile(state_, host_);
  ASSERT_EQ(host_.rows.size(), 1u);
  EXPECT_EQ(host_.rows[0].substr(0, 50), "Errore: cartella non trovata - DEK.VAR non salvato");
  ExpectRowClearedAfterPause();
}

}  // namespace
}  // namespace vardek
