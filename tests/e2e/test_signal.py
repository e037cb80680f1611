"""SIGTERM from outside, while the form waits for keys: the terminal is restored."""

import os
import signal

import harness
from harness import SAMPLE_IMAGE


class SignalTest(harness.Case):
    def test_sigterm_restores_the_terminal(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args())
        term.wait_row(4, harness.FORM_HEADER)

        os.kill(term.pid(), signal.SIGTERM)

        self.assertEqual(term.wait_exit(timeout=5), 128 + signal.SIGTERM)
        harness.assert_terminal_restored(self, term)
        self.assertEqual(self.dek_var(), harness.format_param_file(SAMPLE_IMAGE))


if __name__ == "__main__":
    harness.main()
