#pragma once

#include <optional>

namespace vardek {

// A host whose waits can let the exchange in hand finish when the program is asked to
// end (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the command line's write defers such a signal
// during its update and stops before the next byte.
class SignalDeferral {
 public:
  virtual ~SignalDeferral() = default;
  // While deferred, a signal no longer ends a wait (TerminationRequested); it is kept.
  virtual void DeferSignals(bool deferred) = 0;
  // The first signal that has come, if any (also one that came outside a wait).
  virtual std::optional<int> PendingSignal() = 0;
};

}  // namespace vardek
