"""A run against vardek-sim whose EEPROM differs from DEK.VAR: found, read, compared,
updated with F2, saved with F1."""

import harness
from harness import SAMPLE_IMAGE, starts_at

# Bytes where the device differs from the file; index 63 last, so that the update's
# final rows stay on the screen.
DIFFERENCES = {4: 170, 30: 9, 63: 0}
SOFT_KEYS_WITH_DEVICE = (
    "1 Save  2 Send  3       4       5       6       7       8       9       10 Fine "
)


class DeviceTest(harness.Case):
    def test_update_brings_the_device_in_line_with_the_file(self):
        device = list(SAMPLE_IMAGE)
        for index, value in DIFFERENCES.items():
            device[index] = value
        sim = self.simulator(device, ["--pace"])
        self.write_dek_var(harness.format_param_file(SAMPLE_IMAGE))
        term = self.terminal(["--com1", sim.link, "--com2", "/nonexistent/vardek-com2"])

        rows = term.wait_row(4, "         VARDEK trovato", timeout=10)
        self.assertTrue(starts_at(rows, 3, 1, "Ricerca VARDEK su COM1: "), harness.dump(rows))
        rows = term.wait_for("Eeprom VARDEK diversa da file VAR.DEK", timeout=20)
        first = rows.index(next(r for r in rows if r.startswith("Richiesta dati Eeprom")))
        self.assertEqual(
            [r.rstrip() for r in rows[first : first + 5]],
            [
                "Richiesta dati Eeprom",
                " Attesa dati",
                "Esamina dati ricevuti",
                " Checksum dati corretta",
                "Eeprom VARDEK diversa da file VAR.DEK",
            ],
            harness.dump(rows),
        )

        term.wait_row(4, harness.FORM_HEADER, timeout=10)
        term.keys("Escape")
        rows = term.wait_row(25, SOFT_KEYS_WITH_DEVICE)
        self.assertTrue(starts_at(rows, 21, 10, "F2  Invia parametri attuali a VARDEK"))

        term.keys("F2")

        def update_done(rows):
            return rows[19].strip() == "" and rows[20].startswith("Aggiorna ind. 63 ")

        rows = term.wait_for(update_done)
        self.assertEqual(rows[20].rstrip(), "Aggiorna ind. 63   dato 255")
        self.assertEqual(rows[21].rstrip(), "Scrittura confermata")
        self.assertEqual(sim.eeprom(), SAMPLE_IMAGE)
        stored = [(i, SAMPLE_IMAGE[i]) for i in sorted(DIFFERENCES)]
        self.assertEqual(harness.sim_log_writes(sim.log()), stored, "only the differing bytes")

        term.keys("F1")
        term.wait_for("Copia parametri su file DEK.VAR")
        term.wait_for(lambda rows: rows[19].strip() == "", timeout=10)
        term.keys("F10")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(harness.parse_param_file(self.dek_var()), sim.eeprom())


if __name__ == "__main__":
    harness.main()
