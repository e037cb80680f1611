#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "host/file_system.hpp"
#include "model/byte_source.hpp"

namespace vardek {

// A regular file read in blocks, so that a file of any size streams through in little
// memory. Failures to open or read it throw FatalError with an Italian message, the
// file's name as subject and the system's cause as detail.
class FileSource : public ByteSource {
 public:
  FileSource(FileSystem& files, const char* name);

  int Peek() override;
  void Advance() override;
  // The file's size in bytes as it was opened.
  std::uint64_t Size() const { return file_->Status().size; }

 private:
  void Refill();

  const char* name_;
  std::unique_ptr<ReadableFile> file_;
  std::array<unsigned char, 65536> block_{};
  std::size_t length_ = 0;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

}  // namespace vardek
