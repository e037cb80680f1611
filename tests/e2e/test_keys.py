"""Keys as terminals send them, through the real terminal: the keypad in application
mode, Ctrl-S (no flow control), an Esc that tmux sends together with the next key, and
bytes that are no character in the locale."""

import harness
from harness import FORM_HEADER, SAMPLE_IMAGE

SHADE = "\u2591"


def form_left(rows):
    """the closing screen"""
    return rows[2][25:].startswith("Immagine eeprom VARDEK")


class KeysTest(harness.Case):
    def setUp(self):
        super().setUp()
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))

    def test_keypad_ctrl_s_and_an_esc_sent_with_the_next_key(self):
        term = self.terminal(harness.no_device_args())
        term.wait_row(4, FORM_HEADER)
        term.wait_row(6, "1000", column=29)

        # Ctrl-S reaches the form as a key it refuses, and the screen goes on.
        bells = term.bells()
        term.keys("C-s")
        term.wait_bell(bells)
        term.type("2")
        term.wait_row(6, "2000", column=29)

        # The keypad, in application mode while the program runs, types its digits.
        self.assertTrue(term.pane_modes()["keypad"], "keypad in application mode")
        term.keys("Home", "KP1", "KP2", "KP5", "KP0")
        term.wait_row(6, "1250", column=29)
        term.keys("KPEnter")
        term.wait_for(lambda rows: rows[15][1:].startswith("     Durata1 Tono di centrale"))
        term.keys("NPage", "Up")
        term.wait_for(lambda rows: rows[15][1:].startswith("  Composizione Num.1"))
        term.keys("KP*", "KP7", "KP9")
        term.wait_row(12, "*79" + "1234" + SHADE * 12, column=29)
        bells = term.bells()
        term.keys("KP.")  # no DTMF digit: refused
        term.wait_bell(bells)

        # Esc, then Down at once, as tmux sends the two when Down follows within its
        # escape-time: Esc leaves the form.
        term.send_bytes(b"\x1b\x1b[B")
        rows = term.wait_for(form_left)
        expected = list(SAMPLE_IMAGE)
        expected[0:2] = [226, 4]  # 1250
        expected[26:33] = [10, 7, 9, 1, 2, 3, 4]
        self.assertEqual(harness.closing_values(rows), expected)
        term.keys("F10")
        self.assertEqual(term.wait_exit(), 0)

    def test_a_byte_that_is_no_character_is_refused_and_what_follows_is_kept(self):
        term = self.terminal(harness.no_device_args(), env={"LC_ALL": "C", "LANG": "C"})
        term.wait_row(4, FORM_HEADER)
        term.wait_row(6, "1000", column=29)
        bells = term.bells()
        term.send_bytes("\u00e95".encode("utf-8"))  # in one read
        term.wait_row(6, "5000", column=29)
        term.wait_bell(bells)
        term.keys("Escape")
        term.wait_for(form_left)
        term.keys("F10")
        self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
