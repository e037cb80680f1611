// The receive-error decoder: a stream fed whole, byte by byte and split in two at every
// point gives the same data and errors, and those are what the marks mean.

#include <vector>

#include "fuzz_support.hpp"
#include "host/posix/parmrk_decoder.hpp"

namespace vardek::fuzz {
namespace {

constexpr std::uint8_t kMark = 0xFF;

struct Decoded {
  std::string data;
  bool receive_error = false;
  bool overflowed = false;
  bool operator==(const Decoded&) const = default;
};

Decoded Take(ReceiveBuffer& line) {
  Decoded decoded;
  decoded.receive_error = line.ReceiveError();
  decoded.overflowed = line.Overflowed();
  decoded.data = line.TakeAll();
  return decoded;
}

Decoded FeedInPieces(std::span<const std::uint8_t> stream, const std::vector<std::size_t>& cuts) {
  ParmrkDecoder decoder;
  ReceiveBuffer line;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    decoder.Feed(stream.subspan(from, cut - from), line);
    from = cut;
  }
  decoder.Feed(stream.subspan(from), line);
  return Take(line);
}

// The marks as the line discipline defines them: FF FF is the data byte FF, FF 00 X a
// byte X with an error (X lost), any other byte after FF leaves both bytes as data. A
// mark not yet finished at the end of the stream has given nothing so far.
Decoded Reference(std::span<const std::uint8_t> stream) {
  std::string data;
  bool error = false;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] != kMark) {
      data.push_back(static_cast<char>(stream[i]));
    } else if (i + 1 == stream.size()) {
      break;
    } else if (stream[i + 1] == 0) {
      if (i + 2 == stream.size()) break;
      error = true;
      i += 2;
    } else if (stream[i + 1] == kMark) {
      data.push_back(static_cast<char>(kMark));
      ++i;
    } else {
      data.push_back(static_cast<char>(kMark));
      data.push_back(static_cast<char>(stream[i + 1]));
      ++i;
    }
  }
  Decoded decoded;
  decoded.overflowed = data.size() > ReceiveBuffer::kCapacity;
  if (decoded.overflowed) data.resize(ReceiveBuffer::kCapacity);
  decoded.data = data;
  decoded.receive_error = error;
  return decoded;
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek::fuzz;
  // Every split of a longer stream costs its square; this length covers overflow too.
  if (size > 600) return 0;
  const std::span<const std::uint8_t> stream(data, size);

  const Decoded whole = FeedInPieces(stream, {});
  Require(whole == Reference(stream), "whole stream decoded other than its marks say");
  std::vector<std::size_t> every_byte;
  for (std::size_t cut = 1; cut < size; ++cut) every_byte.push_back(cut);
  Require(FeedInPieces(stream, every_byte) == whole, "byte by byte differs from the whole");
  for (std::size_t cut = 1; cut < size; ++cut) {
    Require(FeedInPieces(stream, {cut}) == whole, "a split in two differs from the whole");
  }
  return 0;
}
