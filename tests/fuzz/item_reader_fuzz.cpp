// The item reader on a text source against a model of the file grammar written with
// strtof, against the real file source on disk (with the text placed across the file
// source's block boundary, and alone), and against the real load of DEK.VAR.

#include <fstream>
#include <optional>

#include "decimal_grammar.hpp"
#include "fuzz_support.hpp"
#include "host/fatal_error.hpp"
#include "host/posix/posix_file_system.hpp"
#include "model/file_source.hpp"
#include "model/image_codec.hpp"
#include "model/item_reader.hpp"
#include "model/param_file.hpp"
#include "scratch_folder.hpp"

namespace vardek::fuzz {
namespace {

// The file source reads blocks of this size.
constexpr std::size_t kBlockSize = 65536;

struct ItemsRead {
  ParameterImage image{};
  std::optional<std::string> failure;  // the message of a FatalError
  bool operator==(const ItemsRead&) const = default;
};

// Indices no item reaches must keep this.
ParameterImage StartImage() {
  ParameterImage image;
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::int16_t>(1000 + i);
  return image;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool EndsItem(char c) {
  return IsBlank(c) || c == ',' || c == '\r' || c == '\n';
}

ItemsRead Reference(std::string_view text) {
  ItemsRead read{StartImage(), std::nullopt};
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  for (std::size_t index = 0; i < text.size(); ++index) {
    skip_blanks();
    if (i == text.size()) {
      read.failure = "Input oltre la fine del file";
      break;
    }
    std::size_t end = i;
    while (end < text.size() && !EndsItem(text[end])) ++end;
    const DecimalMatch number = MatchDecimal(text.substr(i, end - i), true);
    if (index < read.image.size()) read.image[index] = ReferenceByte(ReferenceValue(number));
    i = end;
    skip_blanks();
    if (i < text.size() && (text[i] == ',' || text[i] == '\n')) {
      ++i;
    } else if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    }
  }
  return read;
}

ItemsRead ReadFrom(ByteSource& source) {
  ItemsRead read{StartImage(), std::nullopt};
  try {
    ReadParameterItems(source, read.image);
  } catch (const FatalError& error) {
    Require(error.Subject() == kParameterFileName, "the reader's error names another file");
    read.failure = error.Message();
  }
  return read;
}

ItemsRead ReadText(std::string_view text) {
  TextSource source(text);
  return ReadFrom(source);
}

void WriteFile(const char* name, std::string_view content) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  Require(file.good(), "cannot write the scratch file");
}

ItemsRead ReadFile(std::string_view content) {
  WriteFile("items", content);
  PosixFileSystem files;
  FileSource source(files, "items");
  return ReadFrom(source);
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  EnterScratchFolder();
  FuzzInput input(data, size);
  // Where the block boundary falls: this many bytes into the text. Reading a block of
  // blanks costs a hundred short runs, so only half the runs place the text there.
  const std::uint8_t boundary_choice = input.Byte();
  const bool across_boundary = boundary_choice < 128;
  const std::size_t into_text = boundary_choice;
  const std::string text = input.Rest();

  const ItemsRead from_text = ReadText(text);
  Require(from_text == Reference(text), "the text source differs from the file grammar");
  Require(ReadFile(text) == from_text, "the file source differs from the text source");

  if (across_boundary && !text.empty()) {
    // Blanks in front only lengthen the first item's leading blanks.
    std::string shifted(kBlockSize - into_text, ' ');
    for (std::size_t i = 0; i < shifted.size(); i += 7) shifted[i] = '\t';
    shifted += text;
    Require(ReadFile(shifted) == from_text, "the file source differs across its block boundary");
  }

  WriteFile(kParameterFileName, text);
  ProgramState state;
  state.WorkingImage = StartImage();
  ItemsRead loaded{StartImage(), std::nullopt};
  try {
    PosixFileSystem files;
    LoadParameterFile(state, files);
  } catch (const FatalError& error) {
    loaded.failure = error.Message();
  }
  loaded.image = state.WorkingImage;
  Require(loaded == from_text, "LoadParameterFile differs from the item reader");
  if (!loaded.failure) {
    ProgramState decoded;
    decoded.WorkingImage = from_text.image;
    DecodeImage(decoded);
    for (int i = 1; i <= kLastField; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      Require(state.FieldTable[slot].Text == decoded.FieldTable[slot].Text &&
                  state.FieldTable[slot].Mask == decoded.FieldTable[slot].Mask,
              "LoadParameterFile's fields differ from the decoded image");
    }
  }
  return 0;
}
