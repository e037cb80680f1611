#pragma once

#include <termios.h>

namespace vardek {

// The termios settings of the line: raw 8-bit data both ways at 2400 baud 8N1, no flow
// control, modem lines ignored (CLOCAL), DTR dropped at close (HUPCL), framing errors and
// breaks marked in the data (INPCK | PARMRK), reads that return whatever has arrived
// (VMIN 1, VTIME 0, used with poll(2)). Built on the port's previous settings so that
// flags this program has no opinion on stay as the driver had them.
termios LineSettings(const termios& previous);

// Whether the driver kept every setting the line depends on (drivers may change
// settings silently, so they are read back and compared).
bool SettingsHeld(const termios& wanted, const termios& actual);

// The port's previous settings with HUPCL, given back at close.
termios RestoredSettings(const termios& previous);

}  // namespace vardek
