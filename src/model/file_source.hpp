#pragma once

#include <array>
#include <cstddef>

#include "host/unique_fd.hpp"
#include "model/byte_source.hpp"

namespace vardek {

// A regular file read in blocks, so that a file of any size streams through in little
// memory. Failures to open or read it throw FatalError with an Italian message, the
// file's name as subject and the system's cause as detail.
class FileSource : public ByteSource {
 public:
  explicit FileSource(const char* name);

  int Peek() override;
  void Advance() override;

 private:
  void Refill();

  const char* name_;
  UniqueFd fd_;
  std::array<unsigned char, 65536> block_{};
  std::size_t length_ = 0;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

}  // namespace vardek
