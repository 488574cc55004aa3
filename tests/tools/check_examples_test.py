#!/usr/bin/env python3
"""Runs the example checker of the word reference on a tiny fixture: examples
that match the program pass, and one whose expected stack is wrong, one of too
few values and one that is no example at all are caught.

    check_examples_test.py --checker PATH --program PATH [--emulator qemu-i386]
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 300

# Values the calculator's documentation gives: 175 cm and 70 kg make a
# body-mass index of 22.857..., -7 mod 3 truncates to -1.
MATCHING = """\
| keyword | examples |
|---|---|
| `bmi` | `175 70 bmi` → `22.8571429` |
| `or`, `\\|` | `0x0F 0xF0 \\|` → `0x000000FF`; `1 2 clear` → empty stack |

- `deg` then `30 sin` → `0.5`
- `-7 3 mod` → `-1` (truncated)
"""

WRONG_VALUE = "- `-7 3 mod` → `2`\n"
TOO_FEW_VALUES = "- `-7 2 qm` → `-1`\n"
NO_EXAMPLE = "Nothing to run here.\n"


class Failure(Exception):
    pass


def run_checker(arguments, text):
    with tempfile.TemporaryDirectory() as directory:
        path = pathlib.Path(directory) / "words.md"
        path.write_text(text, encoding="utf-8")
        command = [sys.executable, arguments.checker, "--program", arguments.program, str(path)]
        if arguments.emulator:
            command += ["--emulator", arguments.emulator]
        completed = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                   timeout=TIMEOUT_SECONDS)
    return completed.returncode, completed.stdout + completed.stderr


def expect_pass(arguments, text, count):
    status, output = run_checker(arguments, text)
    if status != 0 or f"all {count} examples match" not in output:
        raise Failure(f"a matching fixture failed ({status}): {output}")


def expect_fail(arguments, text, message):
    status, output = run_checker(arguments, text)
    if status == 0 or message not in output:
        raise Failure(f"expected a failure naming {message!r}, got status {status}: {output}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    arguments = parser.parse_args()
    try:
        expect_pass(arguments, MATCHING, 5)
        expect_fail(arguments, MATCHING + WRONG_VALUE, "example `-7 3 mod` leaves `-1`; the reference says `2`")
        expect_fail(arguments, TOO_FEW_VALUES, "example `-7 2 qm` leaves `-3`, `-1`; the reference says `-1`")
        expect_fail(arguments, NO_EXAMPLE, "no example found")
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print("example checker catches wrong examples")
    return 0


if __name__ == "__main__":
    sys.exit(main())
