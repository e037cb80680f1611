#pragma once

#include <signal.h>

#include "host/file_system.hpp"

namespace vardek {

// The machine's file system: the POSIX calls behind FileSystem. Writes go through
// WriteAllWithin (bounded, SIGPIPE-safe); nothing it opens can become the controlling
// terminal or block at the open.
class PosixFileSystem : public FileSystem {
 public:
  StatusOrError LookAt(const std::string& path) override;
  StatusOrError LookThrough(const std::string& path) override;
  std::optional<std::string> ReadLink(const std::string& path, int& error) override;
  bool InProcFileSystem(const std::string& folder) override;
  int MayWrite(const std::string& path) override;
  unsigned RunningUser() override;
  unsigned RunningGroup() override;
  unsigned NewFileMode() override;
  Created CreateBeside(const std::string& path) override;
  Opened<WritableFile> OpenInPlace(const std::string& path, bool truncate) override;
  Opened<ReadableFile> OpenToRead(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  void FlushFolder(const std::string& folder) override;
  bool Exists(const std::string& path) override;
  void HoldEndingSignals() override;
  std::optional<int> ReleaseEndingSignals() override;

 private:
  sigset_t held_{};
  sigset_t previous_{};
  int holds_ = 0;
};

}  // namespace vardek
