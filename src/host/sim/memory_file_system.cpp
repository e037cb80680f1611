/*
 * Simulates a POSIX-like file tree in memory, with owners, modes, symbolic links and errors that
 * can be set per step. Nodes lie in one flat map keyed by absolute, normalized path; lookups turn
 * a path into such a key with Resolve, and Find then fetches the node. Open files refer to their
 * node by identity number instead of path, so they keep to it through a rename. Failures come back
 * as errno values.
 */
#include "host/sim/memory_file_system.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace vardek {
namespace {

constexpr const char* kWorkFolder = "/work";
constexpr int kMaxLinks = 40;

// Works on the text alone, without consulting the tree: "/work/a/../b" is "/work/b" whether or not
// "a" exists. Trailing slashes go, except the root's own, so that "/work/" and "/work" share one
// key.
std::string Normal(const std::string& path) {
  std::string text = std::filesystem::path(path).lexically_normal().generic_string();
  while (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text;
}

std::string Absolute(const std::string& path) {
  return Normal(path.starts_with('/') ? path : std::string(kWorkFolder) + "/" + path);
}

}  // namespace

// One handle class for both directions. It looks its node up by number on each use, because Rename
// erases the node and stores a copy under the new key, which would leave a kept Node pointer
// dangling.
class MemoryFileSystem::File : public WritableFile, public ReadableFile {
 public:
  File(MemoryFileSystem& files, std::uint64_t identity, const FileStatus& status)
      : files_(files), identity_(identity), status_(status) {}

  int SetOwner(unsigned owner, unsigned group) override {
    if (files_.user_ != 0) return EPERM;
    Node* node = files_.WithIdentity(identity_);
    node->status.owner = owner;
    node->status.group = group;
    return 0;
  }
  int SetMode(unsigned mode) override {
    // Keeps the permission, set-id and sticky bits and drops any file type bits: 0100644 is stored
    // as 0644.
    files_.WithIdentity(identity_)->status.mode = mode & 07777;
    return 0;
  }
  int Write(std::string_view bytes) override {
    if (const int error = files_.Fault(Step::kWrite); error != 0) return error;
    files_.WithIdentity(identity_)->contents.append(bytes);
    return 0;
  }
  int Flush() override { return files_.Fault(Step::kFlush); }
  int Close() override { return 0; }

  const FileStatus& Status() const override { return status_; }
  long Read(unsigned char* buffer, std::size_t length) override {
    const std::string& contents = files_.WithIdentity(identity_)->contents;
    // The inner min keeps the subtraction from wrapping around when the contents have become
    // shorter than the position already read. At the end the count is 0, as with read(2).
    const std::size_t count = std::min(length, contents.size() - std::min(read_, contents.size()));
    std::memcpy(buffer, contents.data() + read_, count);
    read_ += count;
    return static_cast<long>(count);
  }

 private:
  MemoryFileSystem& files_;
  std::uint64_t identity_;
  FileStatus status_;
  std::size_t read_ = 0;
};

MemoryFileSystem::MemoryFileSystem() {
  AddFolder("/");
  AddFolder(kWorkFolder, 0777, 0);
}

// Folders on the way that are not there yet come as root's, 0755.
void MemoryFileSystem::Add(const std::string& path, Node node) {
  const std::string absolute = Absolute(path);
  // Recurses upwards until a folder is found: the first file "/a/b/f" adds "/a/b", which adds
  // "/a". The test for "/" ends the climb at the root, which the constructor puts in first.
  if (absolute != "/" && !nodes_.contains(FolderOf(absolute))) AddFolder(FolderOf(absolute));
  // A new number even when the path was taken, so a replaced node counts as a different file.
  node.identity = next_identity_++;
  nodes_[absolute] = std::move(node);
}

void MemoryFileSystem::AddFolder(const std::string& path, unsigned mode, unsigned owner) {
  Node node;
  node.status = {FileStatus::Kind::kFolder, mode, owner, owner, 0};
  Add(path, node);
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& contents, unsigned mode,
                               unsigned owner, unsigned group) {
  Node node;
  node.status = {FileStatus::Kind::kRegular, mode, owner, group, contents.size()};
  node.contents = contents;
  Add(path, node);
}

void MemoryFileSystem::AddLink(const std::string& path, const std::string& target, unsigned owner) {
  Node node;
  node.status = {FileStatus::Kind::kLink, 0777, owner, owner, target.size()};
  node.link = target;
  Add(path, node);
}

void MemoryFileSystem::AddDevice(const std::string& path, unsigned mode) {
  Node node;
  node.status = {FileStatus::Kind::kOther, mode, 0, 0, 0};
  Add(path, node);
}

void MemoryFileSystem::MarkProc(const std::string& folder) {
  nodes_.at(Absolute(folder)).proc = true;
}

// Walks the path name by name and returns the key it leads to. A missing last name is no error
// here, which lets Rename aim at a new name; Find turns it into ENOENT. With `follow_last` false a
// link at the end stands for itself, while links on the way are followed regardless. `error` is
// set only on failure.
std::optional<std::string> MemoryFileSystem::Resolve(const std::string& path, bool follow_last,
                                                     int& error) const {
  std::string rest = Absolute(path);
  int links = 0;
  // `done` is the resolved folder so far; each pass takes the next name of `rest` after it.
  std::string done;
  // Index 1 skips the leading slash. "/" still gets one pass: its name is empty, `here` is "/" and
  // `last` is true.
  std::size_t start = 1;
  while (start <= rest.size()) {
    std::size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string here = done + "/" + rest.substr(start, end - start);
    const bool last = end >= rest.size();
    const auto found = nodes_.find(here);
    if (found == nodes_.end()) {
      if (last) return here;
      error = ENOENT;
      return std::nullopt;
    }
    const Node& node = found->second;
    if (node.status.kind == FileStatus::Kind::kLink && (!last || follow_last)) {
      // Counted over the whole walk and not reset on restart, so two links that point at each
      // other end in ELOOP instead of looping forever.
      if (++links > kMaxLinks) {
        error = ELOOP;
        return std::nullopt;
      }
      // A relative target starts from the folder that holds the link. With "/work/l" linked to
      // "d", "/work/l/f" becomes "/work/d/f"; the walk then restarts at the root, since the target
      // may pass through links itself.
      const std::string target = node.link.starts_with('/') ? node.link : done + "/" + node.link;
      rest = Normal(target + rest.substr(end));
      done.clear();
      start = 1;
      continue;
    }
    if (last) return here;
    if (node.status.kind != FileStatus::Kind::kFolder) {
      error = ENOTDIR;
      return std::nullopt;
    }
    done = here;
    start = end + 1;
  }
  return rest;
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path, bool follow_last,
                                               int& error) {
  const std::optional<std::string> resolved = Resolve(path, follow_last, error);
  if (!resolved) return nullptr;
  const auto found = nodes_.find(*resolved);
  if (found == nodes_.end()) {
    error = ENOENT;
    return nullptr;
  }
  return &found->second;
}

// At most one node matches: Add numbers each node afresh, and Rename removes the old entry before
// it stores the copy with the same number.
MemoryFileSystem::Node* MemoryFileSystem::WithIdentity(std::uint64_t identity) {
  for (auto& [path, node] : nodes_) {
    if (node.identity == identity) return &node;
  }
  return nullptr;
}

// A fault is looked up, not used up: while it is set, the step fails on each call. 0 means no
// fault.
int MemoryFileSystem::Fault(Step step) const {
  const auto found = faults_.find(step);
  return found == faults_.end() ? 0 : found->second;
}

bool MemoryFileSystem::MayWriteNode(const Node& node) const {
  if (user_ == 0) return true;
  // The owner is judged by the owner's bit alone, so a file of mode 0002 refuses its own owner.
  if (node.status.owner == user_) return (node.status.mode & 0200) != 0;
  return (node.status.mode & 0002) != 0;
}

std::optional<FileStatus> MemoryFileSystem::Entry(const std::string& path) {
  const StatusOrError looked = LookAt(path);
  if (looked.error != 0) return std::nullopt;
  return looked.status;
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) {
  int error = 0;
  const Node* node = Find(path, true, error);
  if (node == nullptr) return std::nullopt;
  return node->contents;
}

// A link at the end is not followed and has a number of its own, unlike Contents, which reads
// through it.
std::optional<std::uint64_t> MemoryFileSystem::Identity(const std::string& path) {
  int error = 0;
  const Node* node = Find(path, false, error);
  if (node == nullptr) return std::nullopt;
  return node->identity;
}

std::vector<std::string> MemoryFileSystem::Names(const std::string& folder) {
  // The root already ends in a slash; adding another would match no key.
  const std::string prefix = Absolute(folder) == "/" ? "/" : Absolute(folder) + "/";
  std::vector<std::string> names;
  for (const auto& [path, node] : nodes_) {
    // Direct children only: for "/work", "/work/a" gives "a" and "/work/a/b" is passed over. The
    // size test keeps the root from listing itself.
    if (path.size() > prefix.size() && path.starts_with(prefix) &&
        path.find('/', prefix.size()) == std::string::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

StatusOrError MemoryFileSystem::LookAt(const std::string& path) {
  int error = 0;
  const Node* node = Find(path, false, error);
  if (node == nullptr) return {{}, error};
  return {node->status, 0};
}

StatusOrError MemoryFileSystem::LookThrough(const std::string& path) {
  int error = 0;
  const Node* node = Find(path, true, error);
  if (node == nullptr) return {{}, error};
  return {node->status, 0};
}

std::optional<std::string> MemoryFileSystem::ReadLink(const std::string& path, int& error) {
  const Node* node = Find(path, false, error);
  if (node == nullptr) return std::nullopt;
  if (node->status.kind != FileStatus::Kind::kLink) {
    error = EINVAL;
    return std::nullopt;
  }
  return node->link;
}

bool MemoryFileSystem::InProcFileSystem(const std::string& folder) {
  int error = 0;
  const Node* node = Find(folder, true, error);
  return node != nullptr && node->proc;
}

int MemoryFileSystem::MayWrite(const std::string& path) {
  int error = 0;
  const Node* node = Find(path, true, error);
  if (node == nullptr) return error;
  return MayWriteNode(*node) ? 0 : EACCES;
}

Created MemoryFileSystem::CreateBeside(const std::string& path) {
  Created created;
  // Checked before the tree is touched, so a creation made to fail leaves no file behind.
  if (const int error = Fault(Step::kCreate); error != 0) {
    created.opened.error = error;
    return created;
  }
  int error = 0;
  const Node* folder = Find(FolderOf(Absolute(path)), true, error);
  if (folder == nullptr || folder->status.kind != FileStatus::Kind::kFolder) {
    created.opened.error = folder == nullptr ? error : ENOTDIR;
    return created;
  }
  if (!MayWriteNode(*folder)) {
    created.opened.error = EACCES;
    return created;
  }
  // Takes the first free number: with "x.tmp0" present, "x" gets "x.tmp1". The name extends the
  // path as given, so a relative path yields a relative name.
  for (int number = 0;; ++number) {
    created.name = path + ".tmp" + std::to_string(number);
    if (!Exists(created.name)) break;
  }
  AddFile(created.name, "", 0600, user_, group_);
  const std::uint64_t identity = *Identity(created.name);
  created.opened.file = std::make_unique<File>(*this, identity, *Entry(created.name));
  return created;
}

Opened<WritableFile> MemoryFileSystem::OpenInPlace(const std::string& path, bool truncate) {
  int error = 0;
  Node* node = Find(path, true, error);
  if (node == nullptr) return {nullptr, error};
  // Must come before the truncation, so that a refused open leaves the contents whole.
  if (!MayWriteNode(*node)) return {nullptr, EACCES};
  if (truncate && node->status.kind == FileStatus::Kind::kRegular) node->contents.clear();
  return {std::make_unique<File>(*this, node->identity, node->status), 0};
}

Opened<ReadableFile> MemoryFileSystem::OpenToRead(const std::string& path) {
  int error = 0;
  Node* node = Find(path, true, error);
  if (node == nullptr) return {nullptr, error};
  FileStatus status = node->status;
  // Counted afresh, because Write grows the contents without updating the node's size.
  status.size = node->contents.size();
  return {std::make_unique<File>(*this, node->identity, status), 0};
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  if (const int error = Fault(Step::kRename); error != 0) return error;
  int error = 0;
  const std::optional<std::string> source = Resolve(from, false, error);
  if (!source) return error;
  const std::optional<std::string> target = Resolve(to, false, error);
  if (!target) return error;
  const auto found = nodes_.find(*source);
  // Resolve accepts a missing last name, so the source's existence is tested here.
  if (found == nodes_.end()) return ENOENT;
  // Copied before the erase, which destroys the original. The copy keeps its identity and replaces
  // whatever the target name held.
  Node node = found->second;
  nodes_.erase(found);
  nodes_[*target] = node;
  return 0;
}

// Removes a link itself, not its target; a path that leads nowhere is ignored.
void MemoryFileSystem::Remove(const std::string& path) {
  int error = 0;
  if (const std::optional<std::string> resolved = Resolve(path, false, error)) {
    nodes_.erase(*resolved);
  }
}

bool MemoryFileSystem::Exists(const std::string& path) {
  int error = 0;
  return Find(path, true, error) != nullptr;
}

std::optional<int> MemoryFileSystem::ReleaseEndingSignals() {
  holding_ = false;
  // Hands the held signal over once; a second call returns nothing unless another has been set.
  return std::exchange(signal_, std::nullopt);
}

}  // namespace vardek
