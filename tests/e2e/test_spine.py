"""A whole run without a device: start-up, the form, the closing screen, F1 and F10."""

import harness
from harness import FORM_HEADER, SAMPLE_IMAGE, TITLE, starts_at

SOFT_KEYS_NO_DEVICE = (
    "1 Save  2       3       4       5       6       7       8       9       10 Fine "
)
FIELD1_PROMPT = "     Pausa1  Tono di centrale   ( 10 - 2000 msec.)    "
SAVE_MESSAGE = "                                Copia parametri su file DEK.VAR"


class SpineTest(harness.Case):
    def test_run_without_device_saves_and_ends(self):
        # Two values a line: the save must rewrite the file in its own format.
        self.write_dek_var(harness.lenient_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args())

        rows = term.wait_row(1, TITLE, column=20)
        self.assertEqual(rows[1], "\u2550" * 80)
        self.assertEqual(harness.shown_colour(term.cells()[0][19]), (14, 1))

        rows = term.wait_for("          Nessuna risposta ricevuta")
        self.assertTrue(starts_at(rows, 3, 1, "Ricerca VARDEK su COM1: "), harness.dump(rows))
        self.assertTrue(any(r.startswith("Ricerca VARDEK su COM2: ") for r in rows))
        self.assertTrue(any("Periferica non disponibile" in r for r in rows), harness.dump(rows))

        rows = term.wait_row(16, FIELD1_PROMPT, column=2)
        self.assertTrue(starts_at(rows, 4, 1, FORM_HEADER), harness.dump(rows))
        self.assertTrue(starts_at(rows, 6, 29, "1000   500     425      1000      200"))
        self.assertTrue(starts_at(rows, 12, 29, "5551234"))
        self.assertTrue(starts_at(rows, 13, 29, "*#0ABCD"))
        cells = term.cells()
        self.assertEqual(harness.shown_colour(cells[3][2]), (15, 1))  # form text
        self.assertEqual(harness.shown_colour(cells[5][35]), (10, 0))  # field 2's value
        self.assertEqual(harness.shown_colour(cells[15][1]), (15, 3))  # prompt row

        term.keys("Escape")
        rows = term.wait_row(3, "Immagine eeprom VARDEK", column=26)
        rows = term.wait_row(25, SOFT_KEYS_NO_DEVICE)
        self.assertEqual(harness.closing_values(rows), SAMPLE_IMAGE)
        self.assertTrue(starts_at(rows, 20, 10, "F1  Copia parametri attuali sul file DEK.VAR"))
        self.assertEqual(rows[20].strip(), "", "row 21 stays empty without a device")
        self.assertTrue(starts_at(rows, 22, 10, "F10  Termina programma"))

        # F2 is not armed without a device: nothing happens.
        term.keys("F2")
        term.keys("F1")
        term.wait_row(20, SAVE_MESSAGE)
        rows = term.wait_for(lambda rows: rows[19].strip() == "", timeout=10)
        self.assertFalse(any("Aggiornamento" in r for r in rows))
        self.assertEqual(self.dek_var(), harness.format_param_file(SAMPLE_IMAGE))

        term.keys("F10")
        self.assertEqual(term.wait_exit(), 0)
        harness.assert_final_screen(self, term, SOFT_KEYS_NO_DEVICE)
        harness.assert_terminal_restored(self, term)


if __name__ == "__main__":
    harness.main()
