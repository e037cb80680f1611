"""Start-up without DEK.VAR: a fatal error, reported once the terminal is restored."""

import harness


class MissingFileTest(harness.Case):
    def test_missing_parameter_file_is_fatal(self):
        term = self.terminal(harness.no_device_args())

        self.assertEqual(term.wait_exit(), 1)
        rows = term.wait_for("vardek: errore fatale: File non trovato: DEK.VAR", timeout=10)
        self.assertFalse(any("Ricerca VARDEK" in r for r in rows), "no device search")
        harness.assert_terminal_restored(self, term)


if __name__ == "__main__":
    harness.main()
