/*
 * Carries out the FileSystem operations with direct POSIX calls and hands failures back as errno
 * values, never as exceptions of its own. Opening or creating a file yields an object that owns
 * the descriptor, through which the caller then writes or reads. The methods keep no state between
 * calls except for the signal hold, whose two methods share a nesting count and two signal sets
 * and must be called in pairs on the same thread, because the mask they change belongs to the
 * calling thread.
 */
#include "host/posix/posix_file_system.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "host/posix/file_output.hpp"
#include "host/unique_fd.hpp"

namespace vardek {
namespace {

// While SIGPIPE is blocked, a write to a pipe without a reader still fails with EPIPE, and the
// signal stays pending until the release takes it.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

FileStatus StatusOf(const struct stat& status) {
  FileStatus file;
  if (S_ISREG(status.st_mode)) {
    file.kind = FileStatus::Kind::kRegular;
  } else if (S_ISDIR(status.st_mode)) {
    file.kind = FileStatus::Kind::kFolder;
  } else if (S_ISLNK(status.st_mode)) {
    file.kind = FileStatus::Kind::kLink;
  } else {
    file.kind = FileStatus::Kind::kOther;
  }
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type: 0100644 becomes
  // 0644.
  file.mode = status.st_mode & 07777;
  file.owner = status.st_uid;
  file.group = status.st_gid;
  file.size = static_cast<std::uint64_t>(status.st_size);
  return file;
}

// `status` is read only on success. Nothing may run between the caller's stat call and this one
// that could change errno.
StatusOrError Looked(int result, const struct stat& status) {
  if (result != 0) return StatusOrError{{}, errno};
  return StatusOrError{StatusOf(status), 0};
}

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  int SetOwner(unsigned owner, unsigned group) override {
    return ::fchown(fd_.Get(), owner, group) == 0 ? 0 : errno;
  }
  int SetMode(unsigned mode) override { return ::fchmod(fd_.Get(), mode) == 0 ? 0 : errno; }
  int Write(std::string_view bytes) override { return WriteAllWithin(fd_.Get(), bytes); }
  // Some file systems offer no flush at all (EINVAL); their writes count as done.
  int Flush() override { return ::fsync(fd_.Get()) != 0 && errno != EINVAL ? errno : 0; }
  // Release comes first so that the destructor cannot close the same number again, by then perhaps
  // another file's.
  int Close() override { return ::close(fd_.Release()) == 0 ? 0 : errno; }

 private:
  UniqueFd fd_;
};

// The status is a snapshot from the open; later growth of the file does not show in it.
class PosixReadableFile : public ReadableFile {
 public:
  PosixReadableFile(int fd, const FileStatus& status) : fd_(fd), status_(status) {}
  const FileStatus& Status() const override { return status_; }
  // Returns the bytes read, 0 at the end, or the negated errno, such as -EAGAIN from a FIFO whose
  // writer has sent nothing yet.
  long Read(unsigned char* buffer, std::size_t length) override {
    ssize_t count;
    do {
      count = ::read(fd_.Get(), buffer, length);
    } while (count < 0 && errno == EINTR);
    return count < 0 ? -errno : static_cast<long>(count);
  }

 private:
  UniqueFd fd_;
  FileStatus status_;
};

}  // namespace

StatusOrError PosixFileSystem::LookAt(const std::string& path) {
  struct stat status {};
  const int result = ::lstat(path.c_str(), &status);
  return Looked(result, status);
}

// Follows links, so a dangling one gives ENOENT here while LookAt still reports the link itself.
StatusOrError PosixFileSystem::LookThrough(const std::string& path) {
  struct stat status {};
  const int result = ::stat(path.c_str(), &status);
  return Looked(result, status);
}

std::optional<std::string> PosixFileSystem::ReadLink(const std::string& path, int& error) {
  char text[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
  if (length < 0) {
    error = errno;
    return std::nullopt;
  }
  // readlink cuts a long target without an error, so a completely filled buffer counts as too
  // long: with a PATH_MAX of 4096, 4095 bytes pass and 4096 do not.
  if (static_cast<std::size_t>(length) == sizeof text) {
    error = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(text, static_cast<std::size_t>(length));
}

bool PosixFileSystem::InProcFileSystem(const std::string& folder) {
  struct statfs status {};
  return ::statfs(folder.c_str(), &status) == 0 && status.f_type == PROC_SUPER_MAGIC;
}

// AT_EACCESS checks the effective ids, the same ones RunningUser and RunningGroup report; plain
// access(2) would use the real ones.
int PosixFileSystem::MayWrite(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

unsigned PosixFileSystem::RunningUser() {
  return ::geteuid();
}

unsigned PosixFileSystem::RunningGroup() {
  return ::getegid();
}

unsigned PosixFileSystem::NewFileMode() {
  // The mask can only be read by setting it, so the next call puts it back. A mask of 022 yields
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

Created PosixFileSystem::CreateBeside(const std::string& path) {
  Created created;
  // The suffix leaves the folder unchanged, so a later rename onto `path` stays within one folder.
  // mkstemp overwrites the X's in place, which leaves the real name in `created.name`.
  created.name = path + ".XXXXXX";
  const int fd = ::mkstemp(created.name.data());
  if (fd < 0) {
    created.opened.error = errno;
  } else {
    created.opened.file = std::make_unique<PosixWritableFile>(fd);
  }
  return created;
}

// The open does not wait for a FIFO's reader (ENXIO at once when there is none).
Opened<WritableFile> PosixFileSystem::OpenInPlace(const std::string& path, bool truncate) {
  // Without O_CREAT a missing file is ENOENT. Without `truncate` the old bytes stay until writes
  // from offset 0 cover them.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
  if (fd < 0) return {nullptr, errno};
  return {std::make_unique<PosixWritableFile>(fd), 0};
}

// Non-blocking, so that a FIFO of that name cannot hold the program at the open.
Opened<ReadableFile> PosixFileSystem::OpenToRead(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.IsOpen()) return {nullptr, errno};
  struct stat status {};
  // Asks the descriptor, not the path, so the status fits the opened file even if the name has
  // since been replaced.
  if (::fstat(fd.Get(), &status) != 0) return {nullptr, errno};
  return {std::make_unique<PosixReadableFile>(fd.Release(), StatusOf(status)), 0};
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void PosixFileSystem::Remove(const std::string& path) {
  ::unlink(path.c_str());
}

// Makes a rename or removal in the folder durable; failures are ignored.
void PosixFileSystem::FlushFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) ::fsync(fd.Get());
}

// Follows links, so a dangling link counts as absent.
bool PosixFileSystem::Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

void PosixFileSystem::HoldEndingSignals() {
  // Only the outermost hold changes the mask; an inner one would overwrite `previous_` with the
  // already blocked set.
  if (holds_++ > 0) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (const int number : kEndingSignals) sigaddset(&ending, number);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  // Only the ones this hold blocked are its to take: one blocked before stays as it was.
  sigemptyset(&held_);
  for (const int number : kEndingSignals) {
    if (sigismember(&previous_, number) != 1) sigaddset(&held_, number);
  }
}

std::optional<int> PosixFileSystem::ReleaseEndingSignals() {
  // With two holds, the first release returns nothing and the second does the work; a release
  // without a hold is ignored.
  if (holds_ == 0 || --holds_ > 0) return std::nullopt;
  std::optional<int> first;
  const timespec now{0, 0};
  // The zero timeout takes only what is already pending. This must precede restoring the mask,
  // which would otherwise deliver those signals. The first one taken is returned and the rest are
  // dropped.
  for (int number; (number = sigtimedwait(&held_, nullptr, &now)) > 0;) {
    if (!first) first = number;
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  return first;
}

}  // namespace vardek
