"""The ends from outside while the form waits for keys: an ending signal, and the
terminal going away. The terminal is restored and the status tells the signal."""

import os
import signal

import harness
from harness import SAMPLE_IMAGE


class SignalTest(harness.Case):
    def test_ending_signals_restore_the_terminal(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=number.name):
                term = self.terminal(harness.no_device_args())
                try:
                    term.wait_row(4, harness.FORM_HEADER)
                    os.kill(term.pid(), number)
                    # Killed by the signal, a shell reports the same status; the
                    # restored terminal tells that the program handled it.
                    self.assertEqual(term.wait_exit(timeout=15), 128 + number)
                    harness.assert_terminal_restored(self, term)
                finally:
                    term.close()
        self.assertEqual(self.dek_var(), harness.format_param_file(SAMPLE_IMAGE))

    def test_a_terminal_that_goes_away_without_a_signal_ends_the_program(self):
        # In a session of its own, vardek gets no SIGHUP when its terminal closes: only
        # its input hangs up.
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args(), own_session=True)
        term.wait_row(4, harness.FORM_HEADER)
        pid = term.pid()
        self.assertEqual(os.getsid(pid), pid, "vardek leads a session of its own")
        term.hang_up()
        self.assertEqual(term.wait_exit(timeout=15), 128 + signal.SIGHUP)
        self.assertEqual(self.dek_var(), harness.format_param_file(SAMPLE_IMAGE))


if __name__ == "__main__":
    harness.main()
