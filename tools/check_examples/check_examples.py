#!/usr/bin/env python3
"""Runs every example of the word reference through the built program, as a
user would, and fails when a stack it leaves differs from the one the
reference shows.

An example is written as one or more code spans joined by " then " (lines typed
one after the other on a fresh calculator), an arrow, and the values of the
stack from the bottom to the top, each in a code span, or "empty stack":

    `175 70 bmi` → `22.8571429`
    `deg` then `30 sin` → `0.5`
    `1 2 clear` → empty stack

Each example runs in its own temporary directory as
PROGRAM -dj -- LINE... </dev/null with TZ=UTC and a timeout; the values are the
"value" texts of the stack in the JSON the program writes on standard error.

    check_examples.py --program PATH [--emulator qemu-i386] [FILE ...]

FILE defaults to docs/words.md of this repository.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 60
CODE = r"`[^`\n]+`"
EXAMPLE = re.compile(r"((?:" + CODE + r" then )*" + CODE + r") → (empty stack|`[^`\n]*`(?:, `[^`\n]*`)*)")


def code_texts(text):
    """The texts of the code spans in a text; a table cell escapes its pipes."""
    return [span[1:-1].replace("\\|", "|") for span in re.findall(r"`[^`\n]*`", text)]


def examples_in(text):
    """The examples of a text: a list of (lines, expected values)."""
    found = []
    for match in EXAMPLE.finditer(text):
        lines = code_texts(match.group(1))
        expected = [] if match.group(2) == "empty stack" else code_texts(match.group(2))
        found.append((lines, expected))
    return found


def stack_values(command, lines):
    """The stack values the program leaves after the lines, or a failure text."""
    with tempfile.TemporaryDirectory() as directory:
        environment = dict(os.environ, TZ="UTC")
        try:
            completed = subprocess.run(command + ["-dj", "--"] + lines, cwd=directory, env=environment,
                                       stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return None, f"no end within {TIMEOUT_SECONDS} s"
    error = completed.stderr.decode("utf-8", "replace")
    if completed.returncode != 0:
        return None, f"status {completed.returncode}: {error.strip()}"
    try:
        document = json.loads(error[error.index("{"):])
        return [entry["value"] for entry in document["stack"]], None
    except (ValueError, KeyError, TypeError) as failure:
        return None, f"no JSON stack on standard error ({failure}): {error.strip()}"


def quoted(values):
    return ", ".join(f"`{value}`" for value in values) if values else "empty stack"


def check_file(command, path, jobs):
    """The failures of the examples of one file, as messages; and their number."""
    text = pathlib.Path(path).read_text(encoding="utf-8")
    examples = examples_in(text)
    if not examples:
        return [f"{path}: no example found"], 0
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda example: stack_values(command, example[0]), examples)
        for (lines, expected), (values, problem) in zip(examples, results):
            shown = " then ".join(f"`{line}`" for line in lines)
            if problem is not None:
                failures.append(f"{path}: example {shown}: {problem}")
            elif values != expected:
                failures.append(f"{path}: example {shown} leaves {quoted(values)}; the reference says "
                                f"{quoted(expected)}")
    return failures, len(examples)


def main():
    parser = argparse.ArgumentParser(description="Runs the examples of the word reference through the program.")
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args()
    # Each example runs in a temporary directory of its own: a relative path would not be found there.
    command = ([arguments.emulator] if arguments.emulator else []) + [os.path.abspath(arguments.program)]
    files = arguments.files or [str(pathlib.Path(__file__).resolve().parents[2] / "docs" / "words.md")]
    failed = False
    for path in files:
        failures, count = check_file(command, path, arguments.jobs)
        for failure in failures:
            print(failure, file=sys.stderr)
        if failures:
            failed = True
            print(f"{path}: {len(failures)} of {count} examples differ from the program", file=sys.stderr)
        else:
            print(f"{path}: all {count} examples match the program")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
