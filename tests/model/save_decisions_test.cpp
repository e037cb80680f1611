// The save's decisions on a file system in memory: whether it follows a link, writes in
// place or by rename, and whom the new file belongs to.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "host/sim/memory_file_system.hpp"
#include "model/file_replace.hpp"

namespace vardek {
namespace {

const std::string kOld = "1\r\n2\r\n3\r\n4\r\n";
const std::string kNew = "7\r\n8\r\n";
// Two ordinary users, neither of them root, whose ID is 0. The cases use the same numbers for
// groups.
constexpr unsigned kUser = 1000;
constexpr unsigned kOther = 1001;

using Step = MemoryFileSystem::Step;

// One situation and the decision expected for it. The rows of the table fill the fields in this
// order, so a field put in between shifts them all.
struct DecisionCase {
  std::string name;
  // Sets up the files, the running user and any failure to come before the save is called.
  std::function<void(MemoryFileSystem&)> make;
  std::string save_to;
  // The errno value the save must report, 0 when it must go through.
  int error = 0;
  std::string refused_link;  // the link named as refused, if any
  std::function<void(MemoryFileSystem&)> check;
};

void PrintTo(const DecisionCase& c, std::ostream* out) {
  *out << c.name;
}

// A sticky folder anyone may write, as /tmp, owned by `owner`, holding a link owned by
// `link_owner` to a secret of the running user's.
std::function<void(MemoryFileSystem&)> StickyFolderLink(unsigned owner, unsigned link_owner,
                                                        unsigned running = 0,
                                                        unsigned folder_mode = 01777) {
  // Captures by value, because the table runs the function long after the parameters are gone. The
  // link is refused only when the folder is both sticky and writable by anyone, and the link
  // belongs neither to the running user nor to the folder's owner. With folder owner 0, link owner
  // 1001 and root saving, 01777 refuses, while 01755 and 0777 follow.
  return [=](MemoryFileSystem& files) {
    files.SetRunningUser(running, running);
    files.AddFolder("/tmp", folder_mode, owner);
    files.AddFolder("/srv", 0700, running);
    files.AddFile("/srv/secret", kOld, 0600, running, running);
    files.AddLink("/tmp/backup.var", "/srv/secret", link_owner);
  };
}

// The secret keeps its text, the link is still a link, and neither folder has gained an entry, so
// the refusal came before a temporary file was left anywhere.
void ExpectRefused(MemoryFileSystem& files) {
  EXPECT_EQ(files.Contents("/srv/secret"), kOld);
  EXPECT_EQ(files.Entry("/tmp/backup.var")->kind, FileStatus::Kind::kLink);
  EXPECT_EQ(files.Names("/tmp"), std::vector<std::string>{"backup.var"});
  EXPECT_EQ(files.Names("/srv"), std::vector<std::string>{"secret"});
}

// The text went to the file behind the link, with no temporary file left beside it, and the link
// was not replaced.
void ExpectFollowed(MemoryFileSystem& files) {
  EXPECT_EQ(files.Contents("/srv/secret"), kNew);
  EXPECT_EQ(files.Names("/srv"), std::vector<std::string>{"secret"});
  EXPECT_EQ(files.Entry("/tmp/backup.var")->kind, FileStatus::Kind::kLink);
}

// Built once on the first call. The cases share no files, since each one's make fills a file
// system of its own.
const std::vector<DecisionCase>& DecisionCases() {
  static const std::vector<DecisionCase> cases = {
      {"RegularFileIsReplacedByRenameKeepingItsBits",
       [](MemoryFileSystem& files) {
         files.SetRunningUser(kUser, kUser);
         files.AddFile("DEK.VAR", kOld, 0640, kUser, kUser);
       },
       "DEK.VAR", 0, "",
       [](MemoryFileSystem& files) {
         // The mode has to be carried over to the new file; 0640 differs from the 0644 a file gets
         // when there was none before.
         EXPECT_EQ(files.Contents("DEK.VAR"), kNew);
         EXPECT_EQ(files.Entry("DEK.VAR")->mode, 0640U);
         EXPECT_EQ(files.Entry("DEK.VAR")->owner, kUser);
       }},
      {"RootKeepsTheOwnerOfAnotherUsersFile",
       [](MemoryFileSystem& files) { files.AddFile("DEK.VAR", kOld, 04664, kOther, kUser); },
       "DEK.VAR", 0, "",
       [](MemoryFileSystem& files) {
         // Owner and group are different numbers here, so a save that swapped them or handed on
         // just one would show. Of the old mode 04664 only 0664 may remain.
         const FileStatus status = *files.Entry("DEK.VAR");
         EXPECT_EQ(status.owner, kOther);
         EXPECT_EQ(status.group, kUser);
         EXPECT_EQ(status.mode, 0664U) << "no set-ID bit carried over";
       }},
      {"NewFileGetsTheUsualBitsAndTheRunningUser",
       [](MemoryFileSystem& files) { files.SetRunningUser(kUser, kUser); }, "DEK.VAR", 0, "",
       [](MemoryFileSystem& files) {
         // Nothing stands at the name, so there is no owner or mode to keep and the running user's
         // are taken.
         EXPECT_EQ(files.Contents("DEK.VAR"), kNew);
         EXPECT_EQ(files.Entry("DEK.VAR")->mode, 0644U);
         EXPECT_EQ(files.Entry("DEK.VAR")->owner, kUser);
       }},
      {"NoWriteBitForAnyoneIsKeptAlsoForRoot",
       [](MemoryFileSystem& files) { files.AddFile("DEK.VAR", kOld, 0444); }, "DEK.VAR", EACCES, "",
       [](MemoryFileSystem& files) { EXPECT_EQ(files.Contents("DEK.VAR"), kOld); }},
      {"FolderIsRefused", [](MemoryFileSystem& files) { files.AddFolder("DEK.VAR"); }, "DEK.VAR",
       EISDIR, "", [](MemoryFileSystem&) {}},
      {"DeviceIsWrittenInPlace", [](MemoryFileSystem& files) { files.AddDevice("/dev/ttyX"); },
       "/dev/ttyX", 0, "",
       [](MemoryFileSystem& files) {
         EXPECT_EQ(files.Contents("/dev/ttyX"), kNew);
         // A temporary file beside the device would mean the save had set out to rename over it.
         EXPECT_EQ(files.Names("/dev"), std::vector<std::string>{"ttyX"});
       }},
      // /dev/stdout leads to /proc/self/fd/1, which names the open file itself.
      {"RegularFileReachedThroughProcIsRewrittenInPlaceWithoutItsOldTail",
       [](MemoryFileSystem& files) {
         files.AddFile("/work/out.var", kOld);
         files.AddFolder("/proc/self/fd");
         // This mark is what sets the case apart from an ordinary chain of links: the file at the
         // end is a regular one, yet it must be written where it is and not replaced.
         files.MarkProc("/proc/self/fd");
         files.AddLink("/proc/self/fd/1", "/work/out.var");
         files.AddLink("/dev/stdout", "/proc/self/fd/1");
       },
       "/dev/stdout", 0, "",
       [](MemoryFileSystem& files) {
         EXPECT_EQ(files.Contents("/work/out.var"), kNew);
         EXPECT_EQ(files.Names("/work"), std::vector<std::string>{"out.var"});
       }},
      {"ChainOfLinksOutsideStickyFoldersIsFollowed",
       [](MemoryFileSystem& files) {
         // Anyone may write here but the sticky bit is not set, so the links are followed although
         // they belong to another user.
         files.AddFolder("/srv", 0777, kOther);
         files.AddFile("/srv/params.var", kOld, 0600, kOther, kOther);
         files.AddLink("/srv/current.var", "params.var", kOther);
         files.AddLink("DEK.VAR", "/srv/current.var", kOther);
       },
       "DEK.VAR", 0, "",
       [](MemoryFileSystem& files) {
         EXPECT_EQ(files.Contents("/srv/params.var"), kNew);
         EXPECT_EQ(files.Entry("/srv/current.var")->kind, FileStatus::Kind::kLink);
         // Ownership is taken from the file at the end of the chain, also when the save came to it
         // through links.
         EXPECT_EQ(files.Entry("/srv/params.var")->owner, kOther);
       }},
      {"AnotherUsersLinkInAStickyFolderIsRefused", StickyFolderLink(0, kOther), "/tmp/backup.var",
       EACCES, "/tmp/backup.var", ExpectRefused},
      {"TheRunningUsersOwnLinkIsFollowed", StickyFolderLink(0, kUser, kUser), "/tmp/backup.var", 0,
       "", ExpectFollowed},
      {"TheFolderOwnersLinkIsFollowed", StickyFolderLink(kOther, kOther), "/tmp/backup.var", 0, "",
       ExpectFollowed},
      {"RootsLinkIsFollowedByRoot", StickyFolderLink(kUser, 0), "/tmp/backup.var", 0, "",
       ExpectFollowed},
      {"StickyFolderOnlyItsOwnerWritesFollows", StickyFolderLink(0, kOther, 0, 01755),
       "/tmp/backup.var", 0, "", ExpectFollowed},
      {"WorldWritableFolderWithoutStickyBitFollows", StickyFolderLink(0, kOther, 0, 0777),
       "/tmp/backup.var", 0, "", ExpectFollowed},
      {"RefusedLinkFurtherDownAChainIsNamed",
       [](MemoryFileSystem& files) {
         // The call returns the function that sets up the folders, which is run at once. The link
         // added next is root's own and lies outside the sticky folder, so it is followed, and the
         // refusal names the second link and not the name the save was given.
         StickyFolderLink(0, kOther)(files);
         files.AddLink("DEK.VAR", "/tmp/backup.var", 0);
       },
       "DEK.VAR", EACCES, "/tmp/backup.var", ExpectRefused},
      {"AnotherUsersFolderLinkInAStickyFolderIsRefused",
       [](MemoryFileSystem& files) {
         files.AddFolder("/tmp", 01777, 0);
         files.AddFolder("/etc");
         files.AddFile("/etc/passwd", kOld);
         // The link stands for a folder in the middle of the path and not for its last name. The
         // owner rule has to be applied to every link on the way, or passwd in /etc would be
         // overwritten through it.
         files.AddLink("/tmp/evil", "/etc", kOther);
       },
       "/tmp/evil/passwd", EACCES, "/tmp/evil",
       [](MemoryFileSystem& files) {
         EXPECT_EQ(files.Contents("/etc/passwd"), kOld);
         // The refusal must come before a temporary file is made in the folder the link leads to.
         EXPECT_EQ(files.Names("/etc"), std::vector<std::string>{"passwd"});
       }},
      {"FailedFlushLeavesTheOldFileAndNoTemporary",
       [](MemoryFileSystem& files) {
         files.AddFile("DEK.VAR", kOld);
         // By the flush the new text has been written to the temporary file but may not be on the
         // disk. The rename must not happen then, or a good old file would give way to a doubtful
         // one.
         files.FailAt(Step::kFlush, EIO);
       },
       "DEK.VAR", EIO, "",
       [](MemoryFileSystem& files) {
         EXPECT_EQ(files.Contents("DEK.VAR"), kOld);
         // The relative name DEK.VAR lies in /work, the working folder of the file system in
         // memory.
         EXPECT_EQ(files.Names("/work"), std::vector<std::string>{"DEK.VAR"});
       }},
      {"FailedRenameLeavesNoTemporary",
       [](MemoryFileSystem& files) { files.FailAt(Step::kRename, EXDEV); }, "DEK.VAR", EXDEV, "",
       [](MemoryFileSystem& files) { EXPECT_TRUE(files.Names("/work").empty()); }},
  };
  return cases;
}

class SaveDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SaveDecision, IsTakenByWhatIsThere) {
  MemoryFileSystem files;
  GetParam().make(files);
  const SaveResult result = ReplaceFile(files, GetParam().save_to, kNew);
  // All EXPECTs, so one run shows the error, the link named, the signal state and the files
  // together.
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_EQ(result.refused_link, GetParam().refused_link);
  // No signal was sent in these cases, so none may be handed back.
  EXPECT_FALSE(result.signal);
  EXPECT_FALSE(files.Held()) << "the ending signals are let through again";
  GetParam().check(files);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveDecision, ::testing::ValuesIn(DecisionCases()),
                         test_names::CaseName<DecisionCase>);

// Which file a save wrote: the old one in place, or a new one renamed over it.
TEST(SaveDecisionIdentity, RenameReplacesTheFileAndInPlaceKeepsIt) {
  MemoryFileSystem files;
  files.AddFile("DEK.VAR", kOld);
  files.AddDevice("/dev/ttyX");
  // Both identities must be taken before the saves, as afterwards the old DEK.VAR can no longer be
  // looked up by its name.
  const std::optional<std::uint64_t> regular = files.Identity("DEK.VAR");
  const std::optional<std::uint64_t> device = files.Identity("/dev/ttyX");
  ASSERT_TRUE(ReplaceFile(files, "DEK.VAR", kNew).Saved());
  ASSERT_TRUE(ReplaceFile(files, "/dev/ttyX", kNew).Saved());
  // The same name with another identity means a new file was renamed over the old one; the device
  // has to keep its own.
  EXPECT_NE(files.Identity("DEK.VAR"), regular);
  EXPECT_EQ(files.Identity("/dev/ttyX"), device);
}

// A signal that comes during the save is handed back once the file is whole, whether the
// save went through or was undone.
TEST(SaveDecisionSignal, ComesBackAfterTheSaveFinishesOrCleansUp) {
  // The first round saves normally, the second runs out of space while writing. In both the signal
  // must be reported and must not cut short the save or the clean-up.
  for (const bool fails : {false, true}) {
    MemoryFileSystem files;
    files.AddFile("DEK.VAR", kOld);
    if (fails) files.FailAt(Step::kWrite, ENOSPC);
    // Arranged beforehand, because the signal has to arrive while ReplaceFile is running.
    files.SignalDuringSave(SIGTERM);
    const SaveResult result = ReplaceFile(files, "DEK.VAR", kNew);
    EXPECT_EQ(result.signal, SIGTERM);
    // Either the whole new text or the whole old one; a mix of the two would mean that the signal
    // or the failed write got through to the file.
    EXPECT_EQ(files.Contents("DEK.VAR"), fails ? kOld : kNew);
    EXPECT_EQ(files.Names("/work"), std::vector<std::string>{"DEK.VAR"});
  }
}

}  // namespace
}  // namespace vardek
