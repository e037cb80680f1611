#include "model/save_result.hpp"

#include <cerrno>

namespace vardek {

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

std::string_view SaveResult::Cause() const {
  if (!refused_link.empty()) return "collegamento simbolico non sicuro";
  return SaveFailureCause(error);
}

}  // namespace vardek
