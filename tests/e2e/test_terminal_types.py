"""The terminal layer by terminal type: the cursor left on a clean line after an ending
signal, and a monochrome terminal without a way to hide the cursor (TERM=vt100)."""

import os
import re
import signal

import harness
from harness import SAMPLE_IMAGE

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def attribute_rows(out):
    """capture-pane -e output as rows of (character, bold, underline, reverse)."""
    bold = underline = reverse = False
    rows = []
    for line in out.split("\n")[: harness.ROWS]:
        row = []
        pos = 0
        for match in _SGR.finditer(line):
            row += [(c, bold, underline, reverse) for c in line[pos : match.start()]]
            pos = match.end()
            for p in [int(p) if p else 0 for p in re.split("[;:]", match.group(1))]:
                if p == 0:
                    bold = underline = reverse = False
                elif p in (1, 22):
                    bold = p == 1
                elif p in (4, 24):
                    underline = p == 4
                elif p in (7, 27):
                    reverse = p == 7
        row += [(c, bold, underline, reverse) for c in line[pos:]]
        row += [(" ", False, False, False)] * (harness.COLUMNS - len(row))
        rows.append(row)
    return rows


def look(term, row, column):
    """(bold, underline, reverse) of the cell at row, column (1-based)."""
    out = term.tmux("capture-pane", "-p", "-N", "-e", "-t", term.SESSION)
    return attribute_rows(out)[row - 1][column - 1][1:]


def cursor(term):
    """The pane's cursor as (row, column), 1-based."""
    x, y = (int(v) for v in term.display("#{cursor_x} #{cursor_y}").split())
    return y + 1, x + 1


class TerminalTypesTest(harness.Case):
    def test_an_ending_signal_leaves_the_cursor_on_a_clean_line(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args())
        term.wait_row(6, "1000", column=29)
        self.assertEqual(cursor(term), (6, 29), "the cursor on the first field")
        os.kill(term.pid(), signal.SIGTERM)
        self.assertEqual(term.wait_exit(timeout=5), 128 + signal.SIGTERM)
        rows = term.screen()
        row, column = cursor(term)
        self.assertEqual(column, 1, harness.dump(rows))
        self.assertTrue(all(not r.strip() for r in rows[row - 1 :]), harness.dump(rows))
        self.assertTrue(any("COMPOSIZIONE DTMF 2" in r for r in rows[: row - 1]))

    def test_monochrome_fields_differ_and_a_cursor_that_cannot_hide_is_parked(self):
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(harness.no_device_args(), term="vt100")
        term.wait_row(6, "1000", column=29)
        term.keys("Down")
        term.wait_for(lambda rows: rows[15][1:].startswith("     Durata1 Tono di centrale"))
        visited, current, unvisited = (look(term, 6, column) for column in (29, 36, 44))
        self.assertEqual(len({visited, current, unvisited}), 3, (visited, current, unvisited))
        # Once typed into, the field is bright white: still unlike the other two.
        term.keys("End")
        term.type("0")
        term.wait_row(6, "5000", column=36)
        self.assertNotIn(look(term, 6, 36), (visited, unvisited))

        term.keys("Escape")
        rows = term.wait_row(22, "F10  Termina programma", column=10)
        self.assertTrue(term.pane_modes()["cursor_visible"], "vt100 has no civis")
        row, column = cursor(term)
        self.assertEqual(rows[row - 1][column - 1], " ", (row, column, harness.dump(rows)))
        self.assertFalse(look(term, row, column)[2], "not on a reversed cell")
        # Nothing but blanks on black would have been a better place further down.
        self.assertTrue(row >= 24, (row, column, harness.dump(rows)))


if __name__ == "__main__":
    harness.main()
