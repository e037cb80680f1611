// The saves of the commands (set, set --plan, read -o, tones --svg, preview -o): a signal
// while the save is held, and a link in a sticky folder that belongs to another user.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "captured_stream.hpp"
#include "cli/cli_main.hpp"
#include "cli/cli_options.hpp"
#include "cli/parameter_edit.hpp"
#include "command_run.hpp"
#include "held_save.hpp"
#include "host/posix/posix_file_system.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

using testing::DeviceCommandTest;
using testing::ImageOf;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr uid_t kNobody = 65534;

CliRequest Request(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const CliParse parse = ParseCliRequest(ParseProgramArguments(views));
  EXPECT_TRUE(parse.request) << parse.error;
  return parse.request.value_or(CliRequest{});
}

class SaveCommandTest : public DeviceCommandTest {
 protected:
  void SetUp() override {
    DeviceCommandTest::SetUp();
    original_ = ParameterFileText(ImageOf(testing::SteppedEeprom(3)));
    WriteFile("rack.var", original_);
  }

  // After the save, only `name` is in the folder, holding the old text or the new.
  void ExpectWholeFile(const std::string& name, bool saved, const std::string& new_text) {
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{name}) << "no temporary file left";
    EXPECT_EQ(ReadFile(name), saved ? new_text : original_);
  }

  std::string original_;
};

// set: the save finishes (its rename, or the removal of its temporary file after a
// failed flush) before the signal ends the command with 128+N.
TEST_F(SaveCommandTest, SetFinishesItsSaveBeforeASignalEndsIt) {
  const CliRequest request = Request({"set", "rack.var", "dtmf1=123"});
  const ParameterImage set_image =
      WithAssignments(ImageOf(testing::SteppedEeprom(3)), {{"dtmf1", "123"}});
  for (const int number : kEndingSignals) {
    for (const int flush_error : {0, EIO}) {
      WriteFile("rack.var", original_);
      const int status = testing::StatusWithSignalDuringSave(
          number, flush_error, [&](FileSystem& files) { return RunFileCommand(request, files); });
      EXPECT_EQ(status, 128 + number) << strsignal(number) << " flush error " << flush_error;
      ExpectWholeFile("rack.var", flush_error == 0, ParameterFileText(set_image));
    }
  }
}

// The other saves of a FILE command: the same, each beside the FILE it reads.
struct OtherSave {
  const char* name;
  std::vector<std::string> arguments;
  std::string output;
};

const OtherSave kOtherSaves[] = {
    {"set --plan", {"set", "rack.var", "--plan", "it"}, "rack.var"},
    {"tones --svg", {"tones", "rack.var", "--svg", "rack.svg"}, "rack.svg"},
    {"preview -o", {"preview", "rack.var", "-o", "rack.wav"}, "rack.wav"},
};

std::vector<std::string> SortedEntries(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SaveCommandTest, EveryOtherFileSaveFinishesBeforeASignalEndsIt) {
  for (const OtherSave& save : kOtherSaves) {
    const CliRequest request = Request(save.arguments);
    for (const int number : kEndingSignals) {
      for (const int flush_error : {0, EIO}) {
        WriteFile("rack.var", original_);
        const int status = testing::StatusWithSignalDuringSave(
            number, flush_error, [&](FileSystem& files) { return RunFileCommand(request, files); });
        EXPECT_EQ(status, 128 + number)
            << save.name << ", " << strsignal(number) << ", flush error " << flush_error;
        std::vector<std::string> expected{"rack.var"};
        if (flush_error == 0 && save.output != "rack.var") expected.push_back(save.output);
        EXPECT_EQ(SortedEntries(FolderEntries()), SortedEntries(expected))
            << save.name << ", " << strsignal(number) << ", flush error " << flush_error;
        if (save.output == "rack.var") {
          EXPECT_EQ(ReadFile("rack.var") != original_, flush_error == 0) << save.name;
        } else {
          EXPECT_EQ(ReadFile("rack.var"), original_) << save.name;
          fs::remove(save.output);
        }
      }
    }
  }
}

// read -o: the same for the backup of the device's values.
TEST_F(SaveCommandTest, ReadFinishesItsSaveBeforeASignalEndsIt) {
  const SimDevice::Eeprom eeprom = testing::SteppedEeprom(5);
  AttachDevice(kPort, {}, eeprom);
  fs::remove("rack.var");
  for (const int number : kEndingSignals) {
    for (const int flush_error : {0, EIO}) {
      const int status =
          testing::StatusWithSignalDuringSave(number, flush_error, [&](FileSystem& files) {
            host.UseFiles(files);
            return Run({"read", "-o", "backup.var", "--port", kPort}).status;
          });
      EXPECT_EQ(status, 128 + number) << strsignal(number) << " flush error " << flush_error;
      if (flush_error == 0) {
        ExpectWholeFile("backup.var", true, ParameterFileText(ImageOf(eeprom)));
        fs::remove("backup.var");
      } else {
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{}) << "no temporary file left";
      }
    }
  }
}

// Root, another user's link in a sticky folder anyone may write: refused with the link
// named, exit 1, nothing written; the user's own link there is followed.
TEST_F(SaveCommandTest, SetRefusesAnotherUsersLinkInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "lchown to another user needs root";
  ::chmod("rack.var", 0600);
  fs::create_directory("stick");
  ::chmod("stick", 01777);
  fs::create_symlink("../rack.var", "stick/backup.var");
  ASSERT_EQ(::lchown("stick/backup.var", kNobody, kNobody), 0);

  PosixFileSystem files;
  ::testing::internal::CaptureStderr();
  const int status = RunFileCommand(Request({"set", "stick/backup.var", "dtmf1=123"}), files);
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  EXPECT_EQ(err,
            "vardek: collegamento simbolico non seguito: stick/backup.var appartiene a un altro "
            "utente in una cartella condivisa - stick/backup.var non salvato\n");
  EXPECT_EQ(ReadFile("rack.var"), original_);
  EXPECT_EQ(std::distance(fs::directory_iterator("stick"), fs::directory_iterator()), 1);
  EXPECT_EQ(FolderEntries().size(), 2U);

  ASSERT_EQ(::lchown("stick/backup.var", 0, 0), 0);
  EXPECT_EQ(RunFileCommand(Request({"set", "stick/backup.var", "dtmf1=123"}), files), 0);
  EXPECT_NE(ReadFile("rack.var"), original_);
}

// read -o goes through the same save.
TEST_F(SaveCommandTest, ReadRefusesAnotherUsersLinkInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "lchown to another user needs root";
  AttachDevice(kPort, {}, testing::SteppedEeprom(5));
  fs::create_directory("stick");
  ::chmod("stick", 01777);
  fs::create_symlink("../rack.var", "stick/backup.var");
  ASSERT_EQ(::lchown("stick/backup.var", kNobody, kNobody), 0);

  const testing::CommandResult result = Run({"read", "-o", "stick/backup.var", "--port", kPort});

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("vardek: collegamento simbolico non seguito: stick/backup.var "
                            "appartiene a un altro utente in una cartella condivisa - "
                            "stick/backup.var non salvato\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ReadFile("rack.var"), original_);
}

// The other saves refuse such a link the same way, its target left as it was.
TEST_F(SaveCommandTest, EveryOtherFileSaveRefusesAnotherUsersLinkInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "lchown to another user needs root";
  fs::create_directory("stick");
  ::chmod("stick", 01777);
  PosixFileSystem files;
  for (OtherSave save : kOtherSaves) {
    const std::string link = "stick/" + save.output;
    fs::remove(link);
    fs::create_symlink("../target", link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    // set --plan reads FILE through the link; the others read rack.var and save on it.
    std::replace(save.arguments.begin(), save.arguments.end(), save.output, link);
    const std::string target_text = save.output == "rack.var" ? original_ : "root's own\n";
    WriteFile("target", target_text);
    ::chmod("target", 0600);

    ::testing::internal::CaptureStderr();
    const int status = RunFileCommand(Request(save.arguments), files);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1) << save.name;
    EXPECT_NE(err.find("vardek: collegamento simbolico non seguito: " + link +
                       " appartiene a un altro utente in una cartella condivisa - " + link +
                       " non salvato\n"),
              std::string::npos)
        << save.name << ": " << err;
    EXPECT_EQ(ReadFile("target"), target_text) << save.name;
    EXPECT_EQ(std::distance(fs::directory_iterator("stick"), fs::directory_iterator()), 1)
        << save.name << ": nothing but the link in the folder";
    fs::remove(link);
  }
}

}  // namespace
}  // namespace vardek
