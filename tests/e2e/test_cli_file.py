"""vardek show, vardek set and vardek diff of two files: the parameters of files, no
device."""

import os
import shutil
import subprocess
import time

import cli_harness
import harness
from harness import SAMPLE_DTMF1, SAMPLE_DTMF2, SAMPLE_IMAGE, SAMPLE_NUMBERS, format_param_file

NAMES = [
    "centrale.toff1", "centrale.ton1", "centrale.freq", "centrale.ton2",
    "libero.toff1", "libero.ton1", "libero.freq",
    "occupato.toff1", "occupato.ton1", "occupato.freq",
    "anomalia.toff1", "anomalia.ton1", "anomalia.freq", "dtmf1", "dtmf2",
]


class ShowTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))

    def test_shows_the_fifteen_fields_in_form_order(self):
        result = self.vardek("show")
        self.assertEqual(result.status, 0, result)
        rows = [line.split("\t") for line in result.stdout.decode().splitlines()]
        self.assertEqual([row[0] for row in rows], NAMES)
        self.assertEqual(rows[0], ["centrale.toff1", "Pausa1  Tono di centrale", "1000",
                                   "msec.", "10-2000"])
        self.assertEqual(rows[6], ["libero.freq", "Frequenza Tono di libero", "425", "Hz.",
                                   "200-900"])
        self.assertEqual(rows[13], ["dtmf1", "Composizione Num.1", SAMPLE_DTMF1, "-",
                                    "1234567890*#ABCD"])
        self.assertEqual([row[2] for row in rows],
                         [str(n) for n in SAMPLE_NUMBERS] + [SAMPLE_DTMF1, SAMPLE_DTMF2])

    def test_json(self):
        result = self.vardek("show", "DEK.VAR", "--json")
        self.assertEqual(result.status, 0, result)
        fields = result.json()["fields"]
        self.assertEqual(fields[0], {"name": "centrale.toff1", "label": "Pausa1  Tono di centrale",
                                     "value": "1000", "unit": "msec.", "min": 10, "max": 2000,
                                     "accepts": None})
        self.assertEqual(fields[14], {"name": "dtmf2", "label": "Composizione Num.2",
                                      "value": SAMPLE_DTMF2, "unit": None, "min": None,
                                      "max": None, "accepts": "1234567890*#ABCD"})


class SetTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.original = harness.lenient_param_file(SAMPLE_IMAGE)
        self.write_dek_var(self.original)

    def test_sets_fields_by_name_and_changes_only_their_bytes(self):
        result = self.vardek("set", "centrale.toff1=1200", "dtmf1=12ab#")
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", ""), result)
        expected = list(SAMPLE_IMAGE)
        expected[0:2] = [1200 & 0xFF, 1200 >> 8]
        expected[26:46] = [1, 2, 12, 13, 11] + [255] * 15
        self.assertEqual(self.dek_var(), format_param_file(expected))

    def test_force_lets_a_number_outside_the_range_through(self):
        result = self.vardek("set", "DEK.VAR", "--force", "centrale.freq=999")
        self.assertEqual(result.status, 0, result)
        self.assertEqual(harness.parse_param_file(self.dek_var())[4:6], [999 & 0xFF, 999 >> 8])

    def test_a_file_size_limit_fails_the_save_and_keeps_the_file(self):
        # The program ignores SIGXFSZ, so the write fails with EFBIG and is reported
        # instead of the signal ending it (status 153).
        limited = ("bash", "-c", 'ulimit -f 0 && exec "$0" "$@"')
        result = self.vardek("set", "dtmf1=123", prefix=limited)
        self.assertEqual(result.status, 1, result)
        self.assertIn("file troppo grande", result.stderr)
        self.assertEqual(self.dek_var(), self.original)

    def test_each_kind_of_bad_value_is_refused_and_the_file_kept(self):
        cases = [
            ("unknown name", ["centrale.pausa=100"], "campo sconosciuto"),
            ("letters in a number", ["centrale.toff1=12a"], "caratteri non ammessi"),
            ("a sign", ["centrale.toff1=-10"], "caratteri non ammessi"),
            ("an empty number", ["centrale.toff1="], "caratteri non ammessi"),
            ("too many digits", ["libero.toff1=10000"], "troppo lungo"),
            ("too many digits even forced", ["--force", "centrale.freq=1000"], "troppo lungo"),
            ("below the range", ["centrale.toff1=5"], "fuori dall'intervallo"),
            ("above the range", ["libero.ton1=2001"], "fuori dall'intervallo"),
            ("a character DTMF has not", ["dtmf2=12E"], "caratteri non ammessi"),
            ("a DTMF string too long", ["dtmf2=" + "1" * 18], "troppo lungo"),
            ("one bad among good ones", ["centrale.ton1=100", "anomalia.freq=100"],
             "fuori dall'intervallo"),
        ]
        for name, args, reason in cases:
            with self.subTest(name):
                result = self.vardek("set", *args)
                self.assertEqual(result.status, 2, result)
                self.assertIn(reason, result.stderr)
                self.assertTrue(result.stderr.startswith("vardek: "), result.stderr)
                self.assertEqual(self.dek_var(), self.original, "the file is left untouched")

    def test_a_refusal_names_the_field_and_what_it_accepts(self):
        result = self.vardek("set", "centrale.toff1=5")
        self.assertIn("centrale.toff1 (Pausa1  Tono di centrale) accetta un numero da 10 a 2000 "
                      "msec.", result.stderr)
        result = self.vardek("set", "dtmf1=x")
        self.assertIn("dtmf1 (Composizione Num.1) accetta al massimo 19 caratteri tra "
                      "1234567890*#ABCD", result.stderr)

    def test_a_file_is_saved_by_what_it_is(self):
        """A chain of links leads to the file saved, and stays; a file with no write bit
        for anyone is refused, also for root."""
        scratch = self.scratch

        def chain():
            os.mkdir(scratch.file("shared"))
            scratch.write("shared/plant.var", self.original)
            os.symlink("plant.var", scratch.file("shared/current.var"))
            os.symlink(scratch.file("shared/current.var"), scratch.file("linked.var"))
            return "linked.var", "shared/plant.var"

        def read_only():
            scratch.write("kept.var", self.original)
            os.chmod(scratch.file("kept.var"), 0o444)
            return "kept.var", "kept.var"

        cases = [
            ("a chain of links", chain, 0, ""),
            ("no write bit for anyone", read_only, 1,
             "vardek: permesso negato - kept.var non salvato\n"),
        ]
        for name, make, status, stderr in cases:
            with self.subTest(name):
                given, saved = make()
                result = self.vardek("set", given, "centrale.freq=440")
                self.assertEqual((result.status, result.stderr), (status, stderr), result)
                saved_text = harness.read_file(scratch.file(saved))
                if status != 0:
                    self.assertEqual(saved_text, self.original, "the file is left untouched")
                    continue
                values = harness.parse_param_file(saved_text)
                self.assertEqual(values[4:6], [440 & 0xFF, 440 >> 8])
                self.assertTrue(os.path.islink(scratch.file("linked.var")))
                self.assertTrue(os.path.islink(scratch.file("shared/current.var")))

    def test_a_missing_file_is_a_failure(self):
        result = self.vardek("set", "missing.var", "centrale.toff1=100")
        self.assertEqual(result.status, 1, result)
        self.assertIsNone(harness.read_file(self.scratch.file("missing.var")))

    def test_a_name_given_twice_is_refused_and_the_file_kept(self):
        for args in (["dtmf1=1", "dtmf1=2"], ["centrale.freq=425", "dtmf2=", "centrale.freq=425"]):
            with self.subTest(args=args):
                result = self.vardek("set", *args)
                self.assertEqual(result.status, 2, result)
                self.assertIn("campo indicato piu' volte: " + args[0].split("=")[0],
                              result.stderr)
                self.assertEqual(self.dek_var(), self.original)

    def test_a_file_without_64_numbers_is_not_saved_unless_forced(self):
        # Saved whole, a cut-short file would hold zeros that write's own check then takes.
        short = format_param_file(SAMPLE_IMAGE[:40])
        self.write_dek_var(short)
        result = self.vardek("set", "centrale.freq=440")
        self.assertEqual((result.status, result.stderr),
                         (1, "vardek: DEK.VAR non contiene esattamente 64 numeri: ne contiene 40 "
                             "(--force per salvarlo comunque)\n"), result)
        self.assertEqual(self.dek_var(), short)

        result = self.vardek("set", "--force", "centrale.freq=440")
        self.assertEqual(result.status, 0, result)
        self.assertIn("attenzione: DEK.VAR non contiene esattamente 64 numeri", result.stderr)
        expected = SAMPLE_IMAGE[:40] + [0] * 24
        expected[4:6] = [440 & 0xFF, 440 >> 8]
        self.assertEqual(self.dek_var(), format_param_file(expected))


class FileMessagesTest(cli_harness.CliCase):
    def test_a_message_names_the_file_given_with_its_controls_escaped(self):
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))
        # The reader meets the end of the file in the blanks before an item.
        self.scratch.write("lab.var", b"1\r\n2\r\n  ")
        result = self.vardek("show", "lab.var")
        self.assertEqual(result.status, 1, result)
        self.assertEqual(result.stderr, "vardek: Input oltre la fine del file: lab.var\n")
        result = self.vardek("show", "\x1b]0;owned\x07\x1b[2J.var")
        self.assertEqual(result.status, 1, result)
        self.assertIn(": \\033]0;owned\\x07\\033[2J.var (", result.stderr)
        self.assertNotIn("\x1b", result.stderr)

    def test_a_file_without_64_numbers_is_shown_with_one_warning(self):
        cases = [
            ("empty", b"", "ne contiene 0"),
            ("cut short", format_param_file(SAMPLE_IMAGE[:40]), "ne contiene 40"),
            ("a word among them", format_param_file(SAMPLE_IMAGE[:63]) + b"x\r\n",
             "ne contiene 63 e un elemento che non e' un numero"),
        ]
        for name, data, count in cases:
            with self.subTest(name):
                self.scratch.write("short.var", data)
                for args in (["show", "short.var"], ["diff", "short.var", "short.var"]):
                    result = self.vardek(*args)
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(result.stderr,
                                     "vardek: attenzione: short.var non contiene esattamente 64 "
                                     "numeri: %s\n" % count * (len(args) - 1))


    def test_every_command_that_reads_a_file_refuses_one_over_1_mib_at_once(self):
        # A sparse file of 20 GiB took show past 30 s to read through; the limit's edge too.
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))
        message = "vardek: big.var e' troppo grande: %d byte (al massimo 1048576)\n"
        commands = [
            ["show", "big.var"], ["set", "big.var", "dtmf1=1"], ["diff", "big.var", "DEK.VAR"],
            ["diff", "DEK.VAR", "big.var"], ["write", "big.var", "--port", "absent"],
            ["tones", "big.var"], ["tones", "big.var", "--svg", "big.svg"],
            ["check", "big.var", "--plan", "it"], ["preview", "big.var", "-o", "big.wav"],
        ]
        for size in (20 << 30, (1 << 20) + 1):
            with open(self.scratch.file("big.var"), "wb") as big:
                big.truncate(size)
            for args in commands:
                with self.subTest(args=args, size=size):
                    started = time.monotonic()
                    result = self.vardek(*args)
                    self.assertLess(time.monotonic() - started, 2.0)
                    self.assertEqual((result.status, result.stdout, result.stderr),
                                     (1, b"", message % size), result)
        self.assertEqual(sorted(os.listdir(self.scratch.path)), ["DEK.VAR", "big.var"])
        self.assertEqual(os.path.getsize(self.scratch.file("big.var")), (1 << 20) + 1)


def changed(image, index, value):
    image = list(image)
    image[index] = value
    return image


class FileDiffTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.scratch.write("a.var", format_param_file(SAMPLE_IMAGE))
        self.scratch.write("b.var", format_param_file(changed(changed(SAMPLE_IMAGE, 4, 44), 40, 9)))

    def test_compares_two_files_as_diff_compares_the_device(self):
        result = self.vardek("diff", "a.var", "b.var")
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (3, b"4 169 44 centrale.freq\n40 255 9 dtmf1\n", ""), result)
        result = self.vardek("diff", "--json", "a.var", "b.var")
        self.assertEqual(result.status, 3, result)
        self.assertEqual(result.json(), {
            "file": "a.var", "other": "b.var", "equal": False,
            "differences": [
                {"index": 4, "file": 169, "device": 44, "field": "centrale.freq"},
                {"index": 40, "file": 255, "device": 9, "field": "dtmf1"},
            ]})
        self.scratch.write("same.var", harness.lenient_param_file(SAMPLE_IMAGE))
        result = self.vardek("diff", "a.var", "same.var")
        self.assertEqual((result.status, result.stdout), (0, b""), result)

    def test_port_options_and_a_missing_file_are_refused(self):
        for args, status in ((["--port", "/dev/null"], 2), (["--wait", "1"], 2), (["--com1", "x"], 2)):
            with self.subTest(args=args):
                result = self.vardek("diff", "a.var", "b.var", *args)
                self.assertEqual((result.status, result.stdout), (status, b""), result)
        result = self.vardek("diff", "a.var", "missing.var")
        self.assertEqual((result.status, result.stdout), (1, b""), result)
        self.assertIn("missing.var", result.stderr)

    def test_git_diff_of_a_parameter_file_through_show(self):
        """The set-up the README gives: a diff driver whose textconv is vardek show."""
        git = shutil.which("git")
        self.assertIsNotNone(git, "git is needed for the diff driver")
        env = dict(cli_harness.cli_env(), HOME=self.scratch.path, GIT_CONFIG_NOSYSTEM="1",
                   GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.invalid",
                   GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.invalid",
                   PATH=os.path.dirname(harness.VARDEK) + os.pathsep + os.environ["PATH"])

        def run(*args):
            return subprocess.run([git, "-C", self.scratch.path] + list(args), env=env,
                                  capture_output=True, check=True, timeout=60).stdout

        run("init", "-q")
        self.scratch.write(".gitattributes", b"*.var diff=vardek\n")
        run("config", "diff.vardek.textconv", "vardek show")
        run("add", "a.var", ".gitattributes")
        run("commit", "-q", "-m", "parameters")
        self.assertEqual(self.vardek("set", "a.var", "centrale.freq=440").status, 0)
        shown = run("diff", "a.var").decode()
        self.assertIn("\n-centrale.freq\tFrequenza Tono di centrale\t425\tHz.\t200-900\n", shown)
        self.assertIn("\n+centrale.freq\tFrequenza Tono di centrale\t440\tHz.\t200-900\n", shown)
        self.assertEqual(sum(line.startswith(("-c", "+c", "-d", "+d", "-l", "+l", "-o", "+o",
                                              "-a", "+a")) for line in shown.splitlines()), 2,
                         shown)


if __name__ == "__main__":
    cli_harness.main()
