#include "model/param_file.hpp"

#include <cerrno>
#include <string>

#include "host/pause.hpp"
#include "model/file_replace.hpp"
#include "model/file_source.hpp"
#include "model/image_codec.hpp"
#include "model/image_layout.hpp"
#include "model/item_reader.hpp"

namespace vardek {
namespace {

constexpr int kReportRow = 20;
constexpr std::string_view kSavingText = "                                Copia parametri su file ";
// A failed save stands out from the progress line: bright white on red.
constexpr int kFailureForeground = 15;
constexpr int kFailureBackground = 4;

}  // namespace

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

namespace {

// The whole of the report row, so nothing of the progress line is left beside it.
std::string FailureLine(int error) {
  std::string line = "Errore: ";
  line += SaveFailureCause(error);
  line += " - ";
  line += kParameterFileName;
  line += " non salvato";
  line.resize(TextScreen::kColumns, ' ');
  return line;
}

}  // namespace

void LoadParameterFile(ProgramState& state, Host& /*host*/) {
  {
    FileSource file(kParameterFileName);
    ReadParameterItems(file, state.WorkingImage);
  }
  DecodeImage(state);
}

void SaveParameterFile(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.Locate(kReportRow, 1);
  screen.SetColor(15, 0);
  screen.Print(kSavingText);
  screen.PrintLine(kParameterFileName);
  const int error = ReplaceFile(kParameterFileName, ParameterFileText(state.WorkingImage));
  if (error != 0) {
    screen.Locate(kReportRow, 1);
    screen.SetColor(kFailureForeground, kFailureBackground);
    screen.Print(FailureLine(error));
  }
  Pause(host, 2);
  screen.SetColor(7, 0);
  screen.Locate(kReportRow, 1);
  screen.PrintLine(std::string(TextScreen::kColumns, ' '));
}

}  // namespace vardek
