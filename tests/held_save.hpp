#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "host/posix/posix_file_system.hpp"

namespace vardek::testing {

// The machine's file system with every save held at its flush, its temporary file made
// and written, until the test lets it go; the flush then fails with `flush_error` (0:
// it works), so that the save either renames or cleans up.
class HeldFlushFileSystem : public PosixFileSystem {
 public:
  HeldFlushFileSystem(int held_fd, int release_fd, int flush_error)
      : held_fd_(held_fd), release_fd_(release_fd), flush_error_(flush_error) {}

  Created CreateBeside(const std::string& path) override {
    Created created = PosixFileSystem::CreateBeside(path);
    if (created.opened.file) {
      created.opened.file = std::make_unique<HeldFile>(std::move(created.opened.file), *this);
    }
    return created;
  }

 private:
  class HeldFile : public WritableFile {
   public:
    HeldFile(std::unique_ptr<WritableFile> file, HeldFlushFileSystem& files)
        : file_(std::move(file)), files_(files) {}
    int SetOwner(unsigned owner, unsigned group) override { return file_->SetOwner(owner, group); }
    int SetMode(unsigned mode) override { return file_->SetMode(mode); }
    int Write(std::string_view bytes) override { return file_->Write(bytes); }
    int Flush() override {
      char byte = 'h';
      [[maybe_unused]] const ssize_t told = ::write(files_.held_fd_, &byte, 1);
      [[maybe_unused]] const ssize_t released = ::read(files_.release_fd_, &byte, 1);
      return files_.flush_error_ != 0 ? files_.flush_error_ : file_->Flush();
    }
    int Close() override { return file_->Close(); }

   private:
    std::unique_ptr<WritableFile> file_;
    HeldFlushFileSystem& files_;
  };

  int held_fd_;
  int release_fd_;
  int flush_error_;
};

// Runs `save` in a child process on a HeldFlushFileSystem, sends `signal_number` to it
// while its save is held, then lets the save go on. The child's exit status, or minus
// the signal that killed it.
inline int StatusWithSignalDuringSave(int signal_number, int flush_error,
                                      const std::function<int(FileSystem&)>& save) {
  int held[2];
  int release[2];
  if (::pipe(held) != 0 || ::pipe(release) != 0) return -1000;
  const pid_t child = ::fork();
  if (child == 0) {
    HeldFlushFileSystem files(held[1], release[0], flush_error);
    ::_exit(save(files));
  }
  char byte = 0;
  const bool was_held = ::read(held[0], &byte, 1) == 1;
  if (was_held) ::kill(child, signal_number);
  [[maybe_unused]] const ssize_t released = ::write(release[1], "r", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (const int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
  if (!was_held) return -2000;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace vardek::testing
