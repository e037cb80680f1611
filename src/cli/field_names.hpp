#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "model/field_help.hpp"
#include "model/image_layout.hpp"

namespace vardek {

// The stable names of the fifteen parameters in form order (field 1 first). Scripts and
// the man page rely on them: they never change.
inline constexpr std::string_view kFieldNames[] = {
    "centrale.toff1", "centrale.ton1", "centrale.freq",  "centrale.ton2", "libero.toff1",
    "libero.ton1",    "libero.freq",   "occupato.toff1", "occupato.ton1", "occupato.freq",
    "anomalia.toff1", "anomalia.ton1", "anomalia.freq",  "dtmf1",         "dtmf2",
};
inline constexpr int kFieldNameCount = static_cast<int>(std::size(kFieldNames));
static_assert(kFieldNameCount == kFieldCount);

// The same fields under the tones' English names (Asterisk's and ITU-T E.180's): dial
// for centrale, ring for libero, busy for occupato, congestion for anomalia. Taken
// wherever a field name is; output keeps the Italian ones.
inline constexpr std::string_view kEnglishFieldNames[] = {
    "dial.toff1",       "dial.ton1",       "dial.freq",       "dial.ton2", "ring.toff1",
    "ring.ton1",        "ring.freq",       "busy.toff1",      "busy.ton1", "busy.freq",
    "congestion.toff1", "congestion.ton1", "congestion.freq", "dtmf1",     "dtmf2",
};
static_assert(std::size(kEnglishFieldNames) == std::size(kFieldNames));

// The field number (1 to 15) of a stable name, Italian or English.
std::optional<int> FieldNumberOfName(std::string_view name);

// The stable name of the field whose bytes hold EEPROM index `index` (0 to 63), or "-".
std::string_view FieldNameOfIndex(std::size_t index);

}  // namespace vardek
