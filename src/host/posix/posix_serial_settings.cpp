#include "host/posix/posix_serial_settings.hpp"

namespace vardek {

namespace {

constexpr tcflag_t kInputCleared = IXON | IXOFF | IXANY | ISTRIP | IGNBRK | BRKINT | IGNPAR |
                                   INLCR | IGNCR | ICRNL
#ifdef IUCLC
                                   | IUCLC
#endif
    ;
constexpr tcflag_t kInputSet = INPCK | PARMRK;
constexpr tcflag_t kControlCleared = CSIZE | CRTSCTS | CSTOPB | PARENB;
constexpr tcflag_t kControlSet = CLOCAL | CREAD | HUPCL | CS8;

// The flags compared after setting: everything above, plus the local modes raw mode
// turns off and output processing.
constexpr tcflag_t kInputChecked = kInputCleared | kInputSet;
constexpr tcflag_t kControlChecked = CSIZE | CRTSCTS | CSTOPB | PARENB | CLOCAL | CREAD;
constexpr tcflag_t kLocalChecked = ICANON | ECHO | ECHONL | ISIG | IEXTEN;
constexpr tcflag_t kOutputChecked = OPOST;

}  // namespace

termios LineSettings(const termios& previous) {
  termios settings = previous;
  cfmakeraw(&settings);
  settings.c_cflag &= ~kControlCleared;
  settings.c_cflag |= kControlSet;
  // cfmakeraw leaves some of these as they were on some C libraries.
  settings.c_iflag &= ~kInputCleared;
  settings.c_iflag |= kInputSet;
  cfsetispeed(&settings, B2400);
  cfsetospeed(&settings, B2400);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

bool SettingsHeld(const termios& wanted, const termios& actual) {
  return (wanted.c_iflag & kInputChecked) == (actual.c_iflag & kInputChecked) &&
         (wanted.c_cflag & kControlChecked) == (actual.c_cflag & kControlChecked) &&
         (wanted.c_lflag & kLocalChecked) == (actual.c_lflag & kLocalChecked) &&
         (wanted.c_oflag & kOutputChecked) == (actual.c_oflag & kOutputChecked) &&
         cfgetispeed(&wanted) == cfgetispeed(&actual) &&
         cfgetospeed(&wanted) == cfgetospeed(&actual) && wanted.c_cc[VMIN] == actual.c_cc[VMIN] &&
         wanted.c_cc[VTIME] == actual.c_cc[VTIME];
}

termios RestoredSettings(const termios& previous) {
  termios settings = previous;
  settings.c_cflag |= HUPCL;
  return settings;
}

}  // namespace vardek
