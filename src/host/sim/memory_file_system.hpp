#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.hpp"

namespace vardek {

// A file system in memory for tests: folders, regular files, symbolic links and devices
// with owners and permission bits, a running user, faults to inject at a step of a save
// and a signal that comes during one. Relative paths start from /work, which exists and
// anyone may write;
// the folders on the way to an entry added are made as needed (root's, 0755).
// Each entry has an identity that a rename carries along, so that a test tells a file
// rewritten in place from one replaced by a new file.
class MemoryFileSystem : public FileSystem {
 public:
  // The steps of a save a fault can be injected at.
  enum class Step { kCreate, kWrite, kFlush, kRename };

  MemoryFileSystem();

  void AddFolder(const std::string& path, unsigned mode = 0755, unsigned owner = 0);
  void AddFile(const std::string& path, const std::string& contents, unsigned mode = 0644,
               unsigned owner = 0, unsigned group = 0);
  void AddLink(const std::string& path, const std::string& target, unsigned owner = 0);
  // A character device, FIFO or socket: written in place, it keeps what was written.
  void AddDevice(const std::string& path, unsigned mode = 0666);
  // Marks `folder` as part of /proc.
  void MarkProc(const std::string& folder);
  void SetRunningUser(unsigned user, unsigned group) {
    user_ = user;
    group_ = group;
  }
  void FailAt(Step step, int error) { faults_[step] = error; }
  // The signal that comes while the next save holds the ending signals off.
  void SignalDuringSave(int number) { signal_ = number; }

  // The entry at `path` itself; nothing when there is none.
  std::optional<FileStatus> Entry(const std::string& path);
  std::optional<std::string> Contents(const std::string& path);
  std::optional<std::uint64_t> Identity(const std::string& path);
  // The names in `folder`, sorted.
  std::vector<std::string> Names(const std::string& folder);
  bool Held() const { return holding_; }

  StatusOrError LookAt(const std::string& path) override;
  StatusOrError LookThrough(const std::string& path) override;
  std::optional<std::string> ReadLink(const std::string& path, int& error) override;
  bool InProcFileSystem(const std::string& folder) override;
  int MayWrite(const std::string& path) override;
  unsigned RunningUser() override { return user_; }
  unsigned RunningGroup() override { return group_; }
  unsigned NewFileMode() override { return 0644; }
  Created CreateBeside(const std::string& path) override;
  Opened<WritableFile> OpenInPlace(const std::string& path, bool truncate) override;
  Opened<ReadableFile> OpenToRead(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  void FlushFolder(const std::string&) override {}
  bool Exists(const std::string& path) override;
  void HoldEndingSignals() override { holding_ = true; }
  std::optional<int> ReleaseEndingSignals() override;

 private:
  struct Node {
    FileStatus status;
    std::string contents;
    std::string link;
    bool proc = false;
    std::uint64_t identity = 0;
  };
  class File;

  // The absolute path of `path` with every link in it followed (the last one only when
  // `follow_last`); ENOENT, ENOTDIR or ELOOP on the way.
  std::optional<std::string> Resolve(const std::string& path, bool follow_last, int& error) const;
  Node* Find(const std::string& path, bool follow_last, int& error);
  Node* WithIdentity(std::uint64_t identity);
  void Add(const std::string& path, Node node);
  int Fault(Step step) const;
  bool MayWriteNode(const Node& node) const;

  std::map<std::string, Node> nodes_;
  std::map<Step, int> faults_;
  std::uint64_t next_identity_ = 1;
  unsigned user_ = 0;
  unsigned group_ = 0;
  std::optional<int> signal_;
  bool holding_ = false;
};

}  // namespace vardek
