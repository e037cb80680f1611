"""Every message vardek can print is explained in the DIAGNOSTICS section of vardek(1).

Usage: man_diagnostics_test.py SOURCE-FOLDER MAN-PAGE-SOURCE VARDEK

A message is a string literal in the sources under SOURCE-FOLDER (src/) with at least two
words of two letters or more, outside comments and #include lines, once escapes are
decoded, blanks are collapsed and the ends trimmed. Messages built from pieces count
piece by piece: "l'opzione " + name + " non prende valori" gives "non prende valori",
which the entry "l'opzione OPZIONE non prende valori" holds. Not messages:
- what `vardek --help` and `vardek COMMAND --help` print (the OPTIONS and COMMAND-LINE
  MODE sections cover it), taken from the program itself;
- the fixed texts of the screen: the layout, the form's help rows, the closing screen's
  menu and the heading of its EEPROM image (SCREEN_FILES, by file name), which the
  section THE INTERACTIVE PROGRAM describes;
- the texts of a document the program writes (DOCUMENT_FILES, by file name: the SVG);
- the simulated host of the tests (src/host/sim), which is no part of the program;
- the few literals of NOT_PRINTED, each with the reason.
Each message must appear, as text, in the DIAGNOSTICS section of MAN-PAGE-SOURCE once the
roff markup is taken out (fonts, \\- and \\(aq for - and ', macro names).
"""

import os
import re
import subprocess
import sys

INCLUDE = re.compile(r"#[ \t]*include")
SCREEN_FILES = {"screen_layout.cpp", "field_descriptors.cpp", "function_keys.cpp",
                "image_dump.cpp"}
# The texts of a document the program writes, not messages: the SVG of the cadences
# (docs/tones.md describes it).
DOCUMENT_FILES = {"cadence_svg.cpp"}
NOT_PRINTED = {
    "termination requested": "what() of the exception that carries a signal; the program "
    "reports the signal, never this text",
}


def literals(text):
    """(line, value) of each string literal of C++ source `text`, comments skipped."""
    found = []
    i, line, n = 0, 1, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if at_line_start and INCLUDE.match(text, i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if not c.isspace():
            at_line_start = False
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'" and not (i > 0 and (text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == "R" and text.startswith('R"', i) and not (i > 0 and text[i - 1].isalnum()):
            open_end = text.index("(", i)
            delimiter = ")" + text[i + 2:open_end] + '"'
            end = text.index(delimiter, open_end)
            found.append((line, text[open_end + 1:end]))
            line += text.count("\n", i, end)
            i = end + len(delimiter)
        elif c == '"':
            j = i + 1
            while text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            found.append((line, decode(text[i + 1:j])))
            i = j + 1
        else:
            i += 1
    return found


def decode(body):
    simple = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "\\": "\\", '"': '"', "'": "'", "?": "?"}
    out, i = [], 0
    while i < len(body):
        if body[i] != "\\":
            out.append(body[i])
            i += 1
            continue
        nxt = body[i + 1]
        if nxt in simple:
            out.append(simple[nxt])
            i += 2
        elif nxt == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(), 16)))
            i += 2 + len(m.group())
        else:
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(), 8)))
            i += 1 + len(m.group())
    return "".join(out)


def collapse(text):
    return " ".join(text.split())


def is_message(text):
    return sum(1 for word in text.split() if len(re.findall(r"[^\W\d_]", word)) >= 2) >= 2


def help_text(vardek):
    def run(*args):
        return subprocess.run([vardek, *args], capture_output=True, text=True, check=True).stdout

    main = run("--help")
    commands = sorted(set(re.findall(r"^\s+vardek (\w+)", main, re.MULTILINE)))
    return collapse(" ".join([main] + [run(command, "--help") for command in commands]))


def roff_text(source):
    """The text of the DIAGNOSTICS section of a man page source, markup removed."""
    section = re.search(r"^\.SH DIAGNOSTICS\n(.*?)(?=^\.SH )", source, re.MULTILINE | re.DOTALL)
    if not section:
        return None
    words = []
    for raw in section.group(1).splitlines():
        if raw.startswith('.\\"'):
            continue
        if raw.startswith("."):
            macro, _, rest = raw[1:].partition(" ")
            arguments = re.findall(r'"((?:[^"]|"")*)"|(\S+)', rest)
            parts = [quoted.replace('""', '"') or plain for quoted, plain in arguments]
            alternating = macro in {"BR", "RB", "IR", "RI", "BI", "IB"}
            raw = ("" if alternating else " ").join(parts)
        words.append(raw)
    text = "\n".join(words)
    for escape, plain in ((r"\(aq", "'"), (r"\(lq", '"'), (r"\(rq", '"'), (r"\(dq", '"'),
                          (r"\-", "-"), (r"\&", ""), (r"\~", " "), ("\\ ", " "), (r"\e", "\\")):
        text = text.replace(escape, plain)
    text = re.sub(r"\\f(\(..|\[[^]]*\]|.)", "", text)
    return collapse(text)


def main():
    source_folder, man_source, vardek = sys.argv[1:4]
    with open(man_source, encoding="utf-8") as page:
        diagnostics = roff_text(page.read())
    if diagnostics is None:
        print(f"{man_source} has no DIAGNOSTICS section")
        return 1
    shown_by_help = help_text(vardek)

    project = os.path.dirname(os.path.abspath(source_folder))
    missing = []
    checked = 0
    for folder, _, names in sorted(os.walk(source_folder)):
        if os.path.relpath(folder, source_folder).split(os.sep)[:2] == ["host", "sim"]:
            continue
        for name in sorted(names):
            if not name.endswith((".cpp", ".hpp")) or name in SCREEN_FILES | DOCUMENT_FILES:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as file:
                for line, value in literals(file.read()):
                    text = collapse(value)
                    if not is_message(text) or text in NOT_PRINTED or text in shown_by_help:
                        continue
                    checked += 1
                    if text not in diagnostics:
                        missing.append((os.path.relpath(path, project), line, text))

    page = os.path.relpath(man_source, os.path.dirname(os.path.abspath(source_folder)))
    for path, line, text in missing:
        print(f'{path}:{line}: the message "{text}" is not in the DIAGNOSTICS section of '
              f"{page}: add it there, in Italian as the program prints it, with its meaning "
              "in English and what to do")
    print(f"{checked - len(missing)} passed, {len(missing)} failed")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
