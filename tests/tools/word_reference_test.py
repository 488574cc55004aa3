#!/usr/bin/env python3
"""Runs the built word reference generator and checks that the reference is
complete: every keyword once in its family, every unit in its dimension, every
constant, paper size and prefix, with a few rows checked whole. The expected
counts and rows are the calculator's documented ones, not read from its tables.

    word_reference_test.py --program PATH [--emulator qemu-i386]
"""

import argparse
import re
import subprocess
import sys

TIMEOUT_SECONDS = 120

# The keyword families, in order, with the number of keywords of each.
KEYWORD_FAMILIES = [
    ("Angle conversions", 14),
    ("Arithmetic", 11),
    ("Logical and bitwise operations", 9),
    ("Shifts and rotations", 15),
    ("Type conversions", 11),
    ("Clearing", 5),
    ("Complex numbers", 15),
    ("Machine constants and engineering formulas", 9),
    ("Elementary functions, percentages and applied formulas", 22),
    ("Hyperbolic functions", 6),
    ("Integer functions and combinatorics", 10),
    ("Matrices", 10),
    ("Powers, roots and logarithms", 11),
    ("Prefix multiplication", 28),
    ("Prefix division", 28),
    ("Random numbers", 2),
    ("Stack manipulation", 28),
    ("Special functions", 5),
    ("Statistics over the stack", 20),
    ("Logical folds over the stack", 3),
    ("Time units", 20),
    ("Trigonometry in a fixed angle unit", 18),
    ("Tuples, vectors and decomposition", 15),
]

# The unit dimensions, in order, with the number of units of each.
UNIT_DIMENSIONS = [
    ("Length", 18), ("Inverse length", 18), ("Area", 15), ("Inverse area", 15), ("Volume", 18),
    ("Inverse volume", 18), ("Time", 8), ("Inverse time", 8), ("Mass", 12), ("Velocity", 8),
    ("Acceleration", 7), ("Force", 4), ("Pressure", 7), ("Energy", 12), ("Temperature", 4),
]

# Rows by their leading cells: a keyword row begins with keywords, title and
# arity, an angle word row with the word and its stack effect.
EXPECTED_ROWS = [
    "| `add`, `+` | ADD Y+X | 2 |",
    "| `^`, `**`, `pow` | POWER Y^X | 2 |",
    "| `dup2`, `xy`, `yx` | DUPLICATE LAST 2 ITEMS | 2 |",
    "| `drop`, `\\` | DROP | 1 |",
    "| `or`, `\\|` | Bitwise OR Y\\|X | 2 |",
    "| `kilo` | MULTIPLY by Kilo: 1.0E+03 | 1 |",
    "| `sin` | X: angle (real; complex in radians) → sine | `sind` | `sinr` | `sing` |",
    "| `register`, `reg` | REGISTER display enabled; again: REGISTER display disabled |",
    "| `next`, `n` | NEXT PAGE of STACK |",
    "| `irA`, `++rA` | INCREMENT selected register: the register's Integer, Boolean or binary word + 1, as `inc` "
    "gives it (a word wraps, a Boolean becomes T); any other value refused (\"Bad argument type\"); the stack kept |",
    "| `type` | TYPE display disabled; again: TYPE display enabled |",
    "| `hist` | Set history size |",
    "| `fraction`, `frac` | MIXED FRACTION display; again: PROVISIONAL FRACTION display |",
    "| `degc` | Celsius |",
    "| `pi` | 3.141592653589793 | PI |",
    "| `pc` | pc | the pica, 1/6 in = 12 pt; not the parsec |",
    "| `gal` | Gal | the galileo, 0.01 m/s²; not the gallon",
    "| `mj` | MJ | the megajoule; not the millijoule |",
    "| `year`, `yr` | year | 365 days |",
    "| `a4.s` | 210 | Short side of A4 in mm |",
    "| `Ki` | Kibi | 1024^1 |",
]


# Keywords whose operands are not obvious: each needs an example in its row.
KEYWORDS_WITH_EXAMPLES = [
    "mod", "qm", "toint", "todms", "dmsto", "para", "todb", "dbto", "toeqm", "eqmto", "ratio", "perc", "dperc",
    "intax", "extax", "discom", "bmi", "mkmat", "mkumat", "mget", "mgetr", "mgetc", "mrtup", "mctup", "mrutup",
    "mcutup", "tget", "outer", "inner", "pnorm", "cut", "mkc", "reim", "magad", "mked", "nrt", "logb", "beta",
    "perm", "comb", "roll", "rolld", "pick", "unpick", "dupn", "dropn", "nipn", "ndupn", "shlc", "sarc",
    "kilo", "tokilo", "kibi",
    "sum", "prod", "avr", "gavr", "havr", "sumw", "prodw", "avrw", "gavrw", "havrw", "psum", "pprod", "pavr",
    "pgavr", "phavr", "psumw", "pprodw", "pavrw", "pgavrw", "phavrw",
    "stom", "stoh", "stod", "stow", "mtos", "mtoh", "mtod", "mtow", "htos", "htom", "htod", "htow", "dtos",
    "dtom", "dtoh", "dtow", "wtos", "wtom", "wtoh", "wtod",
]

# Examples the reference must show exactly as the calculator reads them.
EXPECTED_EXAMPLES = [
    "`175 70 bmi` → `22.8571429`",
    "`-7 3 mod` → `-1`",
    "`-3.7 toint` → `-4`",
    "`2pi` → `2251799813685248`",
    "`2 pi *` → `6.28318531`",
    "`2PI` → `i2000000000000000`",
    "`\"1 0 / 5\" run` → `1`, `0`",
    # The continued fraction of 2.718281828 cut after 15 terms: 173459/63812 = 2.7182818278...
    "`2.718281828 torat ratio` → `173459`, `63812`",
    # The principal cube root of -8 is 2·e^(iπ/3) = 1 + i√3.
    "`-8 cbrt` → `1. + i1.73205081`",
    "`-1 toqword toint` → `-1`",
    "`1 2` then `reset` then `y` then `3` → `3`",
]

# Status codes that the screen never shows: the reference names its notices
# and errors by their texts.
STATUS_CODES = ["INT_OF", "RAT_OF", "FLT_OF", "TOO_LRGE", "BAD_VAL", "BAD_RNG", "KW_ERR", "INV_IN"]


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def sections(text, level):
    """The sections of one heading level: a list of (title, body)."""
    marker = "#" * level + " "
    found = []
    for block in re.split(r"^(?=" + re.escape(marker) + ")", text, flags=re.M):
        if block.startswith(marker):
            title, _, body = block.partition("\n")
            found.append((title[len(marker):], body))
    return found


def section(text, title):
    for found_title, body in sections(text, 2):
        if found_title == title:
            return body
    raise Failure(f"no section {title!r}")


def table_rows(body):
    """The data rows of the tables in a text: each a list of cells."""
    rows = []
    for line in body.splitlines():
        if not line.startswith("| ") or line.startswith("|---"):
            continue
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", line)[1:-1]]
        rows.append(cells)
    return rows


def data_rows(body):
    """Table rows without the heading row of each table."""
    lines = body.splitlines()
    kept = [line for index, line in enumerate(lines)
            if not (index + 1 < len(lines) and lines[index + 1].startswith("|---"))]
    return table_rows("\n".join(kept))


def code_words(cell):
    return re.findall(r"`([^`]*)`", cell)


def check_keywords(text):
    families = [(title, data_rows(body)) for title, body in sections(section(text, "Keywords"), 3)]
    expect([title for title, _ in families] == [f"{name} ({count})" for name, count in KEYWORD_FAMILIES],
           f"keyword families: {[title for title, _ in families]}")
    keywords = []
    for (name, count), (_, rows) in zip(KEYWORD_FAMILIES, families):
        family_keywords = [word for row in rows for word in code_words(row[0])]
        expect(len(family_keywords) == count, f"{name}: {len(family_keywords)} keywords, expected {count}")
        for row in rows:
            expect(len(row) == 5 and row[1] != "" and re.fullmatch(r"\d+", row[2]) is not None and row[3] != "",
                   f"{name}: incomplete row {row}")
        expect(any("→" in row[4] for row in rows), f"{name}: no example")
        keywords += family_keywords
    examples = {word: row[4] for _, rows in families for row in rows for word in code_words(row[0])}
    for keyword in KEYWORDS_WITH_EXAMPLES:
        expect("→" in examples.get(keyword, ""), f"no example for {keyword!r}")
    expect(len(keywords) == 315 and len(set(keywords)) == 315, f"{len(set(keywords))} distinct keywords")


def check_units(text):
    dimensions = [(title, data_rows(body)) for title, body in sections(section(text, "Units"), 3)]
    expect([(title, len(rows)) for title, rows in dimensions] == UNIT_DIMENSIONS,
           f"unit dimensions: {[(title, len(rows)) for title, rows in dimensions]}")


def check_counted_tables(text):
    angle_rows = data_rows(section(text, "Angle words"))
    expect(len(angle_rows) == 11 and all(row[1] != "" for row in angle_rows), "eleven angle words with effects")
    expect(len(data_rows(section(text, "Constants"))) == 60, "60 constants")
    expect(len(data_rows(section(text, "Paper sizes"))) == 48, "48 paper sizes")
    expect(len(data_rows(section(text, "Prefixes"))) == 28, "28 prefixes")


def check_console_commands(text):
    commands = section(text, "Console commands")
    words = {word for row in data_rows(commands) for word in code_words(row[0])}
    for word in ["exit", "q", "calc", "config", "ver", "view", "undo", "redo", "json", "conv", "rec", "run",
                 "reset", "digit", "yes", "no", "strA", "ldrA", "delrA", "/rA", "divrA", "load", "save", "width"]:
        expect(word in words, f"console word {word!r} missing")
    # The question of reset is answered by the next line, so its answers are no words of a line.
    subsections = dict(sections(commands, 3))
    anywhere = {word for row in data_rows(subsections["Words anywhere in a line, on the calculator screen"])
                for word in code_words(row[0])}
    expect(not anywhere & {"yes", "y", "no", "n"}, "the answers to reset are listed as words anywhere in a line")
    answers = {word for row in data_rows(subsections["Answering reset"]) for word in code_words(row[0])}
    expect(answers == {"yes", "y", "no", "n"}, f"the answers to reset: {sorted(answers)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    arguments = parser.parse_args()
    command = ([arguments.emulator] if arguments.emulator else []) + [arguments.program]
    completed = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT_SECONDS)
    try:
        expect(completed.returncode == 0, f"status {completed.returncode}: {completed.stderr.decode()}")
        text = completed.stdout.decode("utf-8")
        lines = text.splitlines()
        for row in EXPECTED_ROWS:
            expect(any(line.startswith(row) for line in lines), f"row missing: {row}")
        for example in EXPECTED_EXAMPLES:
            expect(example in text, f"example missing: {example}")
        for code in STATUS_CODES:
            expect(code not in text, f"the status code {code} instead of its text")
        expect("counts 348 stack functions: the 315 keywords and the 11 angle words" in text,
               "the count of the version screen's stack functions is not explained")
        check_keywords(text)
        check_units(text)
        check_counted_tables(text)
        check_console_commands(text)
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print("word reference complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
