"""Editing on the form through the real terminal: masks, overwrite typing, word moves,
field moves, Del, and the edits reaching the image and the file."""

import harness
from harness import SAMPLE_IMAGE

SHADE = "\u2591"


def prompt_of(field_words):
    def test(rows):
        return rows[15][1:].startswith(field_words)

    test.__doc__ = "the prompt %r on row 16" % field_words
    return test


class EditorTest(harness.Case):
    def test_edits_reach_the_image_and_the_file(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args())
        term.wait_for(prompt_of("     Pausa1  Tono di centrale"))
        term.wait_row(6, "1000", column=29)

        # Field 1, "1000", overwrite mode: Ctrl-Right goes to the last digit.
        term.keys("C-Right")
        term.type("5")
        term.wait_row(6, "1005", column=29)
        # Ctrl-Left back to position 1; the mask refuses a letter.
        term.keys("C-Left")
        term.type("x1200")
        term.wait_row(6, "1200", column=29)

        term.keys("Down")
        term.wait_for(prompt_of("     Durata1 Tono di centrale"))
        self.assertEqual(harness.shown_colour(term.cells()[5][28]), (12, 0))
        term.keys("Up")
        term.wait_for(prompt_of("     Pausa1  Tono di centrale"))
        term.keys("NPage")
        term.wait_for(prompt_of("  Composizione Num.2"))
        term.keys("PPage")
        term.wait_for(prompt_of("     Pausa1  Tono di centrale"))
        term.keys("NPage")
        term.wait_for(prompt_of("  Composizione Num.2"))
        term.keys("Up")
        term.wait_for(prompt_of("  Composizione Num.1"))

        # Field 14, "5551234": lower-case letters become capitals, "#" is a digit.
        term.type("12ab#")
        term.wait_row(12, "12AB#34" + SHADE * 12, column=29)
        term.keys("DC", "DC")
        term.wait_row(12, "12AB#" + SHADE * 14, column=29)

        term.keys("Escape")
        rows = term.wait_row(3, "Immagine eeprom VARDEK", column=26)
        rows = term.wait_row(22, "F10  Termina programma", column=10)
        expected = list(SAMPLE_IMAGE)
        expected[0:2] = [176, 4]
        expected[26:46] = [1, 2, 12, 13, 11] + [255] * 15
        self.assertEqual(harness.closing_values(rows), expected)

        term.keys("F1")
        term.wait_for("Copia parametri su file DEK.VAR")
        term.wait_for(lambda rows: rows[19].strip() == "", timeout=10)
        self.assertEqual(self.dek_var(), harness.format_param_file(expected))
        term.keys("F10")
        self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
