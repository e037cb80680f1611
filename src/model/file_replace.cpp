#include "model/file_replace.hpp"

#include <cerrno>

#include "model/save_target.hpp"

namespace vardek {
namespace {

// A file nobody may write is kept as it is, also by root, whom the permission bits do
// not stop: the user has marked it read-only. Otherwise the user must be allowed to
// write it, as for rewriting it in place.
int WriteRefusal(FileSystem& files, const SaveTarget& target) {
  if (target.status.NoWriteBit()) return EACCES;
  return files.MayWrite(target.path);
}

// The text goes to a fresh file beside `path`, which takes the old file's permission
// bits and, when root rewrites another user's file, its owner and group; it is flushed
// and renamed over `path`.
int ReplaceAtomically(FileSystem& files, const SaveTarget& target, std::string_view contents) {
  const bool had_old = target.kind == SaveTarget::Kind::kRegular;
  Created created = files.CreateBeside(target.path);
  if (!created.opened.file) return created.opened.error;
  WritableFile& file = *created.opened.file;
  // Owner and permissions are kept where the file system allows it; one that has none of
  // its own (a FAT stick) refuses, and the file is saved all the same. Only the read,
  // write and execute bits are kept: a set-user-ID, set-group-ID or sticky bit is no
  // business of a parameter file.
  const unsigned user = files.RunningUser();
  if (had_old && user == 0 &&
      (target.status.owner != user || target.status.group != files.RunningGroup())) {
    file.SetOwner(target.status.owner, target.status.group);
  }
  file.SetMode(had_old ? target.status.mode & 0777 : files.NewFileMode());
  int error = file.Write(contents);
  if (error == 0) error = file.Flush();
  if (const int closed = file.Close(); closed != 0 && error == 0) error = closed;
  if (error == 0) error = files.Rename(created.name, target.path);
  if (error != 0) {
    files.Remove(created.name);
    return error;
  }
  // Makes the rename itself durable. The new file is already in place by then, so a
  // failure here is not one of the save.
  files.FlushFolder(FolderOf(target.path));
  return 0;
}

// A device, a FIFO or a descriptor's file is what the user named: it is written as it is,
// never renamed over or removed; a regular file reached so is emptied first, so that no
// tail of a longer old text stays. A write the object takes too long over fails.
int WriteInPlace(FileSystem& files, const SaveTarget& target, std::string_view contents) {
  const bool regular = target.status.kind == FileStatus::Kind::kRegular;
  const Opened<WritableFile> opened = files.OpenInPlace(target.path, regular);
  if (!opened.file) return opened.error;
  int error = opened.file->Write(contents);
  if (error == 0 && regular) error = opened.file->Flush();
  return error;
}

int Replace(FileSystem& files, const SaveTarget& target, std::string_view contents) {
  switch (target.kind) {
    case SaveTarget::Kind::kNew:
      return ReplaceAtomically(files, target, contents);
    case SaveTarget::Kind::kFolder:
      return EISDIR;
    case SaveTarget::Kind::kRegular:
    case SaveTarget::Kind::kInPlace:
      break;
  }
  if (const int refusal = WriteRefusal(files, target); refusal != 0) return refusal;
  return target.kind == SaveTarget::Kind::kRegular ? ReplaceAtomically(files, target, contents)
                                                   : WriteInPlace(files, target, contents);
}

}  // namespace

SaveResult ReplaceFile(FileSystem& files, const std::string& name, std::string_view contents) {
  SaveResult result;
  files.HoldEndingSignals();
  const SaveTarget target = FindSaveTarget(files, name);
  if (target.error != 0) {
    result.error = target.error;
    result.refused_link = target.refused_link;
  } else {
    result.error = Replace(files, target, contents);
  }
  result.signal = files.ReleaseEndingSignals();
  return result;
}

}  // namespace vardek
