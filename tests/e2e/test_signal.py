"""An ending signal from outside, while the form waits for keys: the terminal is
restored and the status tells the signal."""

import os
import signal

import harness
from harness import SAMPLE_IMAGE


class SignalTest(harness.Case):
    def test_ending_signals_restore_the_terminal(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                term = self.terminal(harness.no_device_args())
                try:
                    term.wait_row(4, harness.FORM_HEADER)
                    os.kill(term.pid(), number)
                    self.assertEqual(term.wait_exit(timeout=5), 128 + number)
                    harness.assert_terminal_restored(self, term)
                finally:
                    term.close()
        self.assertEqual(self.dek_var(), harness.format_param_file(SAMPLE_IMAGE))


if __name__ == "__main__":
    harness.main()
