#pragma once

#include <array>
#include <cstddef>

#include "model/byte_source.hpp"

namespace vardek {

// A regular file read in blocks, so that a file of any size streams through in little
// memory. Failures to open or read it throw FatalError with an Italian message, the
// file's name as subject and the system's cause as detail.
class FileSource : public ByteSource {
 public:
  explicit FileSource(const char* name);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  int Peek() override;
  void Advance() override;

 private:
  void Refill();

  const char* name_;
  int fd_ = -1;
  std::array<unsigned char, 65536> block_{};
  std::size_t length_ = 0;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

}  // namespace vardek
