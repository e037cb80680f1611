#include "model/field_descriptors.hpp"

namespace vardek {

const FieldDescriptorTable kFieldDescriptorTable = {
    .Fields = {{
        {"     Pausa1  Tono di centrale   ( 10 - 2000 msec.)    ", 6, 29},
        {"     Durata1 Tono di centrale   ( 10 - 2000 msec.)    ", 6, 36},
        {"     Frequenza Tono di centrale  ( 200 - 900 Hz.)     ", 6, 44},
        {"     Durata2 Tono di centrale   ( 10 - 2000 msec.)    ", 6, 63},
        {"     Pausa1  Tono di libero     ( 100 - 9000 msec.)   ", 7, 29},
        {"     Durata1 Tono di libero     ( 100 - 2000 msec.)   ", 7, 36},
        {"     Frequenza Tono di libero    ( 200 - 900 Hz.)     ", 7, 44},
        {"     Pausa1  Tono di occupato   ( 100 - 9000 msec.)   ", 8, 29},
        {"     Durata1 Tono di occupato   ( 100 - 9000 msec.)   ", 8, 36},
        {"     Frequenza Tono di occupato  ( 200 - 900 Hz.)     ", 8, 44},
        {"     Pausa1  Tono di anomalia   ( 100 - 9000 msec.)   ", 9, 29},
        {"     Durata1 Tono di anomalia   ( 100 - 9000 msec.)   ", 9, 36},
        {"     Frequenza Tono di anomalia  ( 200 - 900 Hz.)     ", 9, 44},
        {"  Composizione Num.1  ( 1234567890*#ABCD )            ", 12, 29},
        {"  Composizione Num.2  ( 1234567890*#ABCD )            ", 13, 29},
    }},
    .DigitLabels = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#", "A", "B", "C", "D"},
};

}  // namespace vardek
