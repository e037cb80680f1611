#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vardek {

// The folder a path is in: "a" for "a/b", "." for "b", "/" for "/b".
inline std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What stands at a name: the entry itself, or with links followed.
struct FileStatus {
  enum class Kind {
    kRegular,
    kFolder,
    kLink,
    kOther,  // a device, a FIFO, a socket
  } kind = Kind::kRegular;
  unsigned mode = 0;  // the permission bits with set-ID and sticky (07777)
  unsigned owner = 0;
  unsigned group = 0;
  std::uint64_t size = 0;

  bool Sticky() const { return (mode & 01000) != 0; }
  bool WorldWritable() const { return (mode & 0002) != 0; }
  bool NoWriteBit() const { return (mode & 0222) == 0; }
};

// A status, or the errno of why there is none (ENOENT: nothing there).
struct StatusOrError {
  FileStatus status;
  int error = 0;
};

// A file open for writing. Every call returns 0 or the errno of the failure.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int SetOwner(unsigned owner, unsigned group) = 0;
  virtual int SetMode(unsigned mode) = 0;
  // Writes all of `bytes`; a writer that takes nothing for long (a FIFO, a tty) fails
  // with ETIMEDOUT.
  virtual int Write(std::string_view bytes) = 0;
  // To the disk; a file system with no flush at all counts as flushed.
  virtual int Flush() = 0;
  virtual int Close() = 0;
};

// A file open for reading: its status, then its bytes block by block.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual const FileStatus& Status() const = 0;
  // Up to `length` bytes into `buffer`: how many (0 at the end), or -errno.
  virtual long Read(unsigned char* buffer, std::size_t length) = 0;
};

template <class File>
struct Opened {
  std::unique_ptr<File> file;
  int error = 0;  // the errno when `file` is empty
};

// A fresh file made beside another, and its name.
struct Created {
  Opened<WritableFile> opened;
  std::string name;
};

// The file system as the saves and loads see it (docs/host.md): the machine's (POSIX, in
// src/host/posix) or one in memory for tests (src/host/sim).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The entry at `path` itself, a link not followed (lstat).
  virtual StatusOrError LookAt(const std::string& path) = 0;
  // What `path` leads to, its links followed (stat).
  virtual StatusOrError LookThrough(const std::string& path) = 0;
  // The text of the link at `path`, or the errno.
  virtual std::optional<std::string> ReadLink(const std::string& path, int& error) = 0;
  // Whether `folder` is in /proc, whose links name open files, not paths.
  virtual bool InProcFileSystem(const std::string& folder) = 0;
  // 0 when the running user may write the file at `path`, else the errno.
  virtual int MayWrite(const std::string& path) = 0;
  // The running user's effective user and group.
  virtual unsigned RunningUser() = 0;
  virtual unsigned RunningGroup() = 0;
  // The permissions a new file gets (0666 less the umask).
  virtual unsigned NewFileMode() = 0;

  // A fresh file beside `path` ("PATH.XXXXXX"), readable and writable by its owner only.
  virtual Created CreateBeside(const std::string& path) = 0;
  // The existing object at `path` (through its links), for writing without blocking at
  // the open; a regular file is emptied first when `truncate`.
  virtual Opened<WritableFile> OpenInPlace(const std::string& path, bool truncate) = 0;
  // A regular file for reading, without blocking at the open (a FIFO of that name).
  virtual Opened<ReadableFile> OpenToRead(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Makes a rename in `folder` durable; best effort.
  virtual void FlushFolder(const std::string& folder) = 0;
  virtual bool Exists(const std::string& path) = 0;

  // The signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) are
  // held off from here until ReleaseEndingSignals, which gives one that came in between
  // (the lowest-numbered) and takes them away: a save finishes or cleans up first, and the caller
  // ends.
  virtual void HoldEndingSignals() = 0;
  virtual std::optional<int> ReleaseEndingSignals() = 0;
};

}  // namespace vardek
