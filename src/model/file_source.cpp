#include "model/file_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/fatal_error.hpp"

namespace vardek {
namespace {

const char* OpenFailureMessage(int error) {
  switch (error) {
    case ENOENT:
      return "File non trovato";
    case EACCES:
    case EPERM:
      return "Accesso negato al file";
    default:
      return "Impossibile aprire il file";
  }
}

}  // namespace

FileSource::FileSource(const char* name) : name_(name) {
  // Non-blocking, so that a FIFO of that name cannot hold the program at the open; only
  // regular files are read.
  fd_.Reset(::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd_.IsOpen()) {
    const int error = errno;
    throw FatalError(OpenFailureMessage(error), name_, std::strerror(error));
  }
  struct stat status {};
  const char* refusal = nullptr;
  int cause = 0;
  if (::fstat(fd_.Get(), &status) != 0) {
    refusal = "Errore di lettura del file";
    cause = errno;
  } else if (S_ISDIR(status.st_mode)) {
    refusal = "Cartella al posto del file";
    cause = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    refusal = "Tipo di file non ammesso";
    cause = EINVAL;
  }
  if (refusal != nullptr) {
    throw FatalError(refusal, name_, std::strerror(cause));
  }
}

int FileSource::Peek() {
  if (pos_ == length_ && !at_end_) Refill();
  return pos_ < length_ ? block_[pos_] : -1;
}

void FileSource::Advance() {
  if (Peek() >= 0) ++pos_;
}

void FileSource::Refill() {
  ssize_t count;
  do {
    count = ::read(fd_.Get(), block_.data(), block_.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    const int error = errno;
    throw FatalError("Errore di lettura del file", name_, std::strerror(error));
  }
  length_ = static_cast<std::size_t>(count);
  pos_ = 0;
  at_end_ = count == 0;
}

}  // namespace vardek
