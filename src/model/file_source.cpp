#include "model/file_source.hpp"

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

FileSource::FileSource(FileSystem& files, const char* name) : name_(name) {
  Opened<ReadableFile> opened = files.OpenToRead(name);
  if (!opened.file) {
    throw FatalError(OpenFailureMessage(opened.error), name_, std::strerror(opened.error));
  }
  file_ = std::move(opened.file);
  // Only regular files are read.
  switch (file_->Status().kind) {
    case FileStatus::Kind::kRegular:
      return;
    case FileStatus::Kind::kFolder:
      throw FatalError("Cartella al posto del file", name_, std::strerror(EISDIR));
    case FileStatus::Kind::kLink:
    case FileStatus::Kind::kOther:
      throw FatalError("Tipo di file non ammesso", name_, std::strerror(EINVAL));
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
  const long count = file_->Read(block_.data(), block_.size());
  if (count < 0) {
    throw FatalError("Errore di lettura del file", name_, std::strerror(static_cast<int>(-count)));
  }
  length_ = static_cast<std::size_t>(count);
  pos_ = 0;
  at_end_ = count == 0;
}

}  // namespace vardek
