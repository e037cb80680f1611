#include "model/param_file.hpp"

#include <string>

#include "model/file_replace.hpp"
#include "model/file_source.hpp"
#include "model/image_codec.hpp"
#include "model/image_layout.hpp"
#include "model/item_reader.hpp"

namespace vardek {

std::string ParameterFileText(const ParameterImage& image) {
  std::string text;
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    text += std::to_string(image[index]);
    text += "\r\n";
  }
  return text;
}

void LoadParameterFile(ProgramState& state, FileSystem& files) {
  {
    FileSource file(files, kParameterFileName);
    ReadParameterItems(file, state.WorkingImage);
  }
  DecodeImage(state);
}

SaveResult SaveParameterFile(const ProgramState& state, FileSystem& files) {
  return ReplaceFile(files, kParameterFileName, ParameterFileText(state.WorkingImage));
}

}  // namespace vardek
