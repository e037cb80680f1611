#include "cli/image_files.hpp"

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/field_names.hpp"
#include "cli/progress.hpp"
#include "host/fatal_error.hpp"
#include "host/posix/posix_file_system.hpp"
#include "model/file_replace.hpp"
#include "model/file_source.hpp"
#include "model/image_layout.hpp"
#include "model/item_reader.hpp"
#include "model/param_file.hpp"

namespace vardek {
namespace {

// A parameter file holds a few hundred bytes; one far larger is not one, and reading it
// through (a sparse file of gigabytes) would take minutes.
constexpr std::uint64_t kMaxImageFileBytes = 1024 * 1024;

}  // namespace

bool ImageFile::Exact() const {
  return items == kEepromSize && numbers == kEepromSize;
}

ImageFile ReadImageFile(const std::string& path) {
  ImageFile result;
  PosixFileSystem files;
  try {
    FileSource file(files, path.c_str());
    if (file.Size() > kMaxImageFileBytes) {
      throw CliFailure(exit_status::kFailure,
                       path + " e' troppo grande: " + std::to_string(file.Size()) +
                           " byte (al massimo " + std::to_string(kMaxImageFileBytes) + ")");
    }
    const ItemCount count = ReadParameterItems(file, result.image);
    result.items = count.items;
    result.numbers = count.numbers;
  } catch (const FatalError& error) {
    // The reader names the interactive program's DEK.VAR; the file is the one given.
    throw CliFailure(exit_status::kFailure,
                     FatalText(FatalError(error.Message(), path, error.Detail())));
  }
  return result;
}

std::string CountFault(const std::string& path, const ImageFile& file) {
  std::string text = path;
  text += " non contiene esattamente ";
  text += std::to_string(kEepromSize);
  text += " numeri: ne contiene ";
  text += std::to_string(file.numbers);
  if (const std::size_t others = file.items - file.numbers; others != 0) {
    text += others == 1 ? " e un elemento che non e' un numero"
                        : " e " + std::to_string(others) + " elementi che non sono numeri";
  }
  return text;
}

ParameterImage LoadImageFile(const std::string& path, Progress& warnings) {
  const ImageFile file = ReadImageFile(path);
  if (!file.Exact()) warnings.Message("attenzione: " + CountFault(path, file));
  return file.image;
}

ParameterImage LoadExactImageFile(const std::string& path, bool force,
                                  std::string_view forced_action, Progress& progress) {
  const ImageFile file = ReadImageFile(path);
  if (!file.Exact()) {
    const std::string fault = CountFault(path, file);
    if (!force) {
      std::string message = fault;
      message += " (--force per ";
      message += forced_action;
      message += " comunque)";
      throw CliFailure(exit_status::kFailure, message);
    }
    progress.Message("attenzione: " + fault);
  }
  return file.image;
}

void SaveImageFile(FileSystem& files, const std::string& path, const ParameterImage& image) {
  SaveWholeFile(files, path, ParameterFileText(image));
}

void SaveWholeFile(FileSystem& files, const std::string& path, std::string_view contents) {
  const SaveResult result = ReplaceFile(files, path, contents);
  if (result.signal) throw TerminationRequested(*result.signal);
  if (result.Saved()) return;
  std::string message;
  if (result.refused_link.empty()) {
    message = SaveFailureCause(result.error);
  } else {
    message = "collegamento simbolico non seguito: " + result.refused_link +
              " appartiene a un altro utente in una cartella condivisa";
  }
  message += " - ";
  message += path;
  message += " non salvato";
  throw CliFailure(exit_status::kFailure, message);
}

void SaveOrPrint(FileSystem& files, const std::string& path, std::string_view contents,
                 std::FILE* out) {
  if (path == "-") {
    PrintOut(out, contents);
  } else {
    SaveWholeFile(files, path, contents);
  }
}

std::vector<Difference> Differences(const ParameterImage& file, const ParameterImage& device) {
  std::vector<Difference> differences;
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    if (file[index] != device[index]) differences.push_back({index, file[index], device[index]});
  }
  return differences;
}

std::string DifferenceLines(const std::vector<Difference>& differences) {
  std::string text;
  for (const Difference& difference : differences) {
    text += std::to_string(difference.index);
    text += ' ';
    text += std::to_string(difference.file);
    text += ' ';
    text += std::to_string(difference.device);
    text += ' ';
    text += FieldNameOfIndex(difference.index);
    text += '\n';
  }
  return text;
}

void WriteDifferences(JsonWriter& json, const std::vector<Difference>& differences) {
  json.BeginArray();
  for (const Difference& difference : differences) {
    json.BeginObject();
    json.Key("index").Number(static_cast<long long>(difference.index));
    json.Key("file").Number(difference.file);
    json.Key("device").Number(difference.device);
    const std::string_view field = FieldNameOfIndex(difference.index);
    json.Key("field");
    if (field == "-") {
      json.Null();
    } else {
      json.String(field);
    }
    json.EndObject();
  }
  json.EndArray();
}

int PrintDiff(std::FILE* out, const CliRequest& request, std::string_view against_key,
              const std::string& against, const std::vector<Difference>& differences) {
  PrintResult(
      out, request.json,
      [&](JsonWriter& json) {
        json.BeginObject();
        json.Key("file").String(request.file);
        json.Key(against_key).String(against);
        json.Key("equal").Bool(differences.empty());
        json.Key("differences");
        WriteDifferences(json, differences);
        json.EndObject();
      },
      [&differences] { return DifferenceLines(differences); });
  return differences.empty() ? exit_status::kSuccess : exit_status::kDifferent;
}

std::string IndexList(const std::vector<int>& indices) {
  std::string text;
  for (const int index : indices) {
    if (!text.empty()) text += ' ';
    text += std::to_string(index);
  }
  return text;
}

}  // namespace vardek
