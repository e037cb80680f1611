#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "model/param_file.hpp"
#include "temp_folder.hpp"

namespace vardek {
namespace {

class SaveParameterFileTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    for (std::size_t index = 0; index < kImageSize; ++index)
      state_.WorkingImage[index] = static_cast<std::int16_t>((index * 37) % 256);
  }

  std::string ExpectedFile() const {
    std::string text;
    for (std::size_t index = 0; index < 64; ++index)
      text += std::to_string(state_.WorkingImage[index]) + "\r\n";
    return text;
  }

  // A failed save says why and leaves nothing beside DEK.VAR.
  void ExpectFailure(const SaveResult& result, const std::string& cause) {
    EXPECT_FALSE(result.Saved());
    EXPECT_EQ(result.Cause(), cause);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"DEK.VAR"});
  }

  ProgramState state_;
  PosixFileSystem files_;
};

TEST_F(SaveParameterFileTest, WritesSixtyFourCrLfLines) {
  state_.WorkingImage[5] = -128;
  state_.WorkingImage[6] = 7;
  state_.WorkingImage[7] = 255;
  EXPECT_TRUE(SaveParameterFile(state_, files_).Saved());
  const std::string written = ReadFile(kParameterFileName);
  EXPECT_EQ(written, ExpectedFile());
  EXPECT_NE(written.find("\r\n-128\r\n7\r\n255\r\n"), std::string::npos);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"DEK.VAR"});
}

TEST_F(SaveParameterFileTest, SavedFileLoadsBackTheSameBytes) {
  state_.WorkingImage[3] = -1;
  ASSERT_TRUE(SaveParameterFile(state_, files_).Saved());
  ProgramState loaded;
  LoadParameterFile(loaded, files_);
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
  ASSERT_TRUE(SaveParameterFile(state_, files_).Saved());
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
    ASSERT_TRUE(SaveParameterFile(state_, files_).Saved());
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
  EXPECT_TRUE(SaveParameterFile(state_, files_).Saved());
  EXPECT_EQ(ReadFile("shared/plant.var"), ExpectedFile());
  for (const char* link : {kParameterFileName, "shared/current.var"}) {
    struct stat status {};
    ASSERT_EQ(::lstat(link, &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
  }
}

TEST_F(SaveParameterFileTest, NewFileGetsTheUsualPermissions) {
  const mode_t previous = ::umask(022);
  EXPECT_TRUE(SaveParameterFile(state_, files_).Saved());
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
  const SaveResult result = SaveParameterFile(state_, files_);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  ExpectFailure(result, "file troppo grande");

  // F1 again, once the cause is gone.
  EXPECT_TRUE(SaveParameterFile(state_, files_).Saved());
  EXPECT_EQ(ReadFile(kParameterFileName), ExpectedFile());
}

TEST_F(SaveParameterFileTest, FolderInPlaceOfTheFileIsReported) {
  ASSERT_EQ(::mkdir(kParameterFileName, 0755), 0);
  const SaveResult result = SaveParameterFile(state_, files_);
  EXPECT_TRUE(std::filesystem::is_directory(kParameterFileName));
  ExpectFailure(result, "cartella al posto del file");
}

TEST_F(SaveParameterFileTest, ReadOnlyFolderIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string old_text = "5\r\n";
  WriteFile(kParameterFileName, old_text);
  ASSERT_EQ(::chmod(".", 0555), 0);
  const SaveResult result = SaveParameterFile(state_, files_);
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  ExpectFailure(result, "permesso negato");
}

// A file without a write bit is refused also when root saves it: the user marked it.
TEST_F(SaveParameterFileTest, ReadOnlyFileIsReportedAndKept) {
  const std::string old_text = "5\r\n";
  WriteFile(kParameterFileName, old_text);
  ASSERT_EQ(::chmod(kParameterFileName, 0444), 0);
  const SaveResult result = SaveParameterFile(state_, files_);
  EXPECT_EQ(ReadFile(kParameterFileName), old_text);
  struct stat status {};
  ASSERT_EQ(::stat(kParameterFileName, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  ExpectFailure(result, "permesso negato");
}

TEST_F(SaveParameterFileTest, RemovedFolderIsReported) {
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  const SaveResult result = SaveParameterFile(state_, files_);
  EXPECT_FALSE(result.Saved());
  EXPECT_EQ(result.Cause(), "cartella non trovata");
}

}  // namespace
}  // namespace vardek
