#include "model/param_file.hpp"

#include <cerrno>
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

std::string_view SaveFailureCause(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "disco pieno";
    case EFBIG:
      return "file troppo grande";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EROFS:
      return "cartella di sola lettura";
    case EISDIR:
      return "cartella al posto del file";
    case ENOENT:
      return "cartella non trovata";
    case EIO:
      return "guasto del disco";
    case ENXIO:
      return "nessun lettore o periferica assente";
    case ETIMEDOUT:
      return "la destinazione non accetta dati";
    case ELOOP:
      return "troppi collegamenti simbolici";
    default:
      return "scrittura non riuscita";
  }
}

void LoadParameterFile(ProgramState& state) {
  {
    FileSource file(kParameterFileName);
    ReadParameterItems(file, state.WorkingImage);
  }
  DecodeImage(state);
}

SaveResult SaveParameterFile(const ProgramState& state) {
  return SaveResult{ReplaceFile(kParameterFileName, ParameterFileText(state.WorkingImage))};
}

}  // namespace vardek
