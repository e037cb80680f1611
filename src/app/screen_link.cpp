#include "app/screen_link.hpp"

#include "app/screen_reporter.hpp"
#include "link/discovery.hpp"
#include "link/readout.hpp"
#include "link/update.hpp"

namespace vardek {

void FindDevice(ProgramState& state, Host& host) {
  ScreenReporter reporter(host);
  FindDevice(state, host, reporter);
}

void ReadDeviceImage(ProgramState& state, Host& host) {
  ScreenReporter reporter(host);
  ReadDeviceImage(state, host, reporter);
}

void UpdateDevice(ProgramState& state, Host& host) {
  ScreenReporter reporter(host);
  UpdateDevice(state, host, reporter);
}

}  // namespace vardek
