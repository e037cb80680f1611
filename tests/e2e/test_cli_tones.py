"""vardek tones, plans, check, set --plan, tone values of set and show --format: the
image read as tones and against the national plans, from a file and from vardek-sim."""

import json

import cli_harness
import harness
from harness import build_image, format_param_file

# examples/DEK.VAR: the Italian plan.
ITALIAN_NUMBERS = [200, 200, 425, 600, 4000, 1000, 425, 500, 500, 425, 200, 200, 425]
ITALIAN_IMAGE = build_image(ITALIAN_NUMBERS, "0612345678", "1234#")
ITALIAN_ZONE = (b"dial = 425/200,0/200,425/600,0/1000\n"
                b"ring = 425/1000,0/4000\n"
                b"busy = 425/500,0/500\n"
                b"congestion = 425/200,0/200\n")


def italian_json():
    tone = lambda name, field, cadence: {"name": name, "field": field, "frequency_hz": 425,
                                         "cadence_ms": cadence}
    return [tone("dial", "centrale", [200, 200, 600, 1000]),
            tone("ring", "libero", [1000, 4000]), tone("busy", "occupato", [500, 500]),
            tone("congestion", "anomalia", [200, 200])]


class TonesTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(ITALIAN_IMAGE))

    def test_json_of_the_sample_names_the_italian_plan(self):
        result = self.vardek("tones", "--json")
        self.assertEqual(result.status, 0, result)
        document = result.json()
        self.assertEqual(list(document), ["tones", "dtmf"])
        for tone, expected in zip(document["tones"], italian_json()):
            self.assertEqual({k: v for k, v in tone.items() if k != "plans"}, expected)
            self.assertIn("it", tone["plans"])
        self.assertEqual(document["dtmf"], [{"name": "dtmf1", "digits": "0612345678"},
                                            {"name": "dtmf2", "digits": "1234#"}])

    def test_text_draws_the_timeline_to_the_width_in_the_locales_characters(self):
        ascii_run = self.vardek("tones", env={"LC_ALL": "C", "LANG": "C", "COLUMNS": "43"})
        self.assertEqual(ascii_run.status, 0, ascii_run)
        lines = ascii_run.stdout.decode("ascii").splitlines()
        self.assertTrue(lines[0].startswith(
            "dial (centrale)        425 Hz  on 200  off 200  on 600  off 1000  piani: "), lines)
        self.assertIn(" it", lines[0])
        self.assertEqual(lines[3], "  ########________________________________")
        self.assertEqual(lines[8:], ["dtmf1  0612345678", "dtmf2  1234#"])
        utf8_run = self.vardek("tones", env={"COLUMNS": "23"})
        self.assertEqual(utf8_run.stdout.decode().splitlines()[3], "  " + "█" * 4 + "▁" * 16)

    def test_reads_the_device_with_port(self):
        sim = self.simulator(ITALIAN_IMAGE)
        result = self.vardek("tones", "--port", sim.link, "--json")
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.json(), self.vardek("tones", "--json").json())
        self.assertEqual(cli_harness.sim_requests(sim, b"Y"), 1)

    def test_file_beside_port_options_is_a_usage_error(self):
        result = self.vardek("tones", "DEK.VAR", "--port", "/nonexistent/tty")
        self.assertEqual((result.status, result.stdout), (2, b""), result)
        self.assertIn("FILE e le opzioni della porta non vanno insieme", result.stderr)


class PlansTest(cli_harness.CliCase):
    def test_lists_every_plan_with_each_tone_exact_or_approximate(self):
        result = self.vardek("plans", "--json")
        self.assertEqual(result.status, 0, result)
        plans = {plan["code"]: plan for plan in result.json()["plans"]}
        self.assertGreaterEqual(len(plans), 40)
        self.assertEqual(plans["it"], {"code": "it", "country": "Italy", "tones": {
            "dial": "exact", "ring": "exact", "busy": "exact", "congestion": "exact"}})
        self.assertEqual(plans["de"]["tones"]["dial"], "approximate")
        self.assertEqual(plans["uk"]["tones"], plans["gb"]["tones"])
        text = self.vardek("plans")
        self.assertIn("it\tItaly\texact\texact\texact\texact\n", text.stdout.decode())


class SetPlanTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.original = format_param_file(ITALIAN_IMAGE)
        self.write_dek_var(self.original)

    def test_a_plan_to_approximate_is_refused_and_approx_sets_and_checks_it(self):
        refused = self.vardek("set", "--plan", "de")
        self.assertEqual((refused.status, refused.stdout), (2, b""), refused)
        self.assertIn("vardek: piano de, dial (centrale): VARDEK non suona un tono continuo",
                      refused.stderr)
        self.assertIn("piano de non impostato, DEK.VAR invariato", refused.stderr)
        self.assertEqual(self.dek_var(), self.original)

        taken = self.vardek("set", "DEK.VAR", "--plan", "de", "--approx")
        self.assertEqual(taken.status, 0, taken)
        self.assertIn("attenzione: piano de, dial (centrale): un tono continuo: suona on 2000 "
                      "off 10 on 2000 off 1000", taken.stderr)
        values = harness.parse_param_file(self.dek_var())
        self.assertEqual(values[26:], ITALIAN_IMAGE[26:], "the DTMF strings stay")

        check = self.vardek("check", "--plan", "de")
        self.assertEqual(check.status, 0, check)
        self.assertIn("dial centrale approximate equal\n", check.stdout.decode())

    def test_an_unknown_plan_leaves_the_file(self):
        result = self.vardek("set", "--plan", "zz")
        self.assertEqual(result.status, 2, result)
        self.assertIn("piano sconosciuto: zz", result.stderr)
        self.assertEqual(self.dek_var(), self.original)


class CheckTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(ITALIAN_IMAGE))

    def test_the_sample_against_germany_names_the_busy_tone(self):
        result = self.vardek("check", "--plan", "de")
        self.assertEqual(result.status, 3, result)
        lines = result.stdout.decode().splitlines()
        self.assertIn("busy occupato exact differs occupato.ton1 480 500 occupato.toff1 480 500",
                      lines)
        document = self.vardek("check", "--plan", "de", "--json").json()
        busy = document["tones"][2]
        self.assertEqual(busy["differences"][0], {"field": "occupato.ton1", "expected": 480,
                                                  "found": 500})
        self.assertEqual((document["file"], document["plan"], document["equal"]),
                         ("DEK.VAR", "de", False))

    def test_the_device_against_italy_is_equal(self):
        sim = self.simulator(ITALIAN_IMAGE)
        result = self.vardek("check", "--port", sim.link, "--plan", "it", "--json")
        self.assertEqual(result.status, 0, result)
        document = result.json()
        self.assertEqual((document["port"], document["equal"]), (sim.link, True))
        self.assertEqual([tone["fit"] for tone in document["tones"]], ["exact"] * 4)

    def test_an_unknown_plan_is_a_usage_error_before_the_device(self):
        sim = self.simulator(ITALIAN_IMAGE)
        result = self.vardek("check", "--port", sim.link, "--plan", "zz")
        self.assertEqual((result.status, result.stdout), (2, b""), result)
        self.assertEqual(cli_harness.sim_requests(sim, b"X"), 0)


class NotationTest(cli_harness.CliCase):
    def test_show_asterisk_is_taken_back_by_set_byte_for_byte(self):
        self.write_dek_var(format_param_file(ITALIAN_IMAGE))
        shown = self.vardek("show", "--format", "asterisk")
        self.assertEqual((shown.status, shown.stdout), (0, ITALIAN_ZONE), shown)
        other = build_image([1000, 500, 440, 300, 3000, 900, 400, 400, 400, 400, 300, 300, 400],
                            "0612345678", "1234#")
        self.scratch.write("other.var", format_param_file(other))
        lines = shown.stdout.decode().splitlines()
        result = self.vardek("set", "other.var", *lines)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(harness.read_file(self.scratch.file("other.var")), self.dek_var())

    def test_show_freeswitch_of_the_device(self):
        sim = self.simulator(ITALIAN_IMAGE)
        result = self.vardek("show", "--port", sim.link, "--format", "freeswitch")
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout.decode().splitlines(), [
            "dial = %(200,200,425);%(600,1000,425)", "ring = %(1000,4000,425)",
            "busy = %(500,500,425)", "congestion = %(200,200,425)"])

    def test_tone_values_and_english_names_in_set(self):
        self.write_dek_var(format_param_file(ITALIAN_IMAGE))
        result = self.vardek("set", "ring=440/2000,0/4000", "busy.freq=450")
        self.assertEqual(result.status, 0, result)
        values = harness.parse_param_file(self.dek_var())
        self.assertEqual(values[8:14], [160, 15, 208, 7, 184, 1])  # 4000, 2000, 440
        self.assertEqual(values[18:20], [194, 1])  # 450

    def test_a_tone_the_device_cannot_play_is_refused_with_the_reason(self):
        original = format_param_file(ITALIAN_IMAGE)
        self.write_dek_var(original)
        result = self.vardek("set", "dial=350+440")
        self.assertEqual((result.status, result.stdout), (2, b""), result)
        self.assertIn("VARDEK non suona due frequenze insieme (350+440)", result.stderr)
        self.assertEqual(self.dek_var(), original)
        taken = self.vardek("set", "dial=350+440", "--approx")
        self.assertEqual(taken.status, 0, taken)
        self.assertIn("attenzione: dial (centrale): due frequenze insieme", taken.stderr)


if __name__ == "__main__":
    cli_harness.main()
