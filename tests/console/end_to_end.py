#!/usr/bin/env python3
"""Runs the built calculator as a user runs it and checks what it writes.

Every case runs in a temporary directory of its own, with TZ=UTC, a timeout and
a standard input of its own (/dev/null for batch runs). The 32-bit program runs
under its emulator with the same expected results.

    end_to_end.py --program PATH [--emulator qemu-i386] [--group NAME]
"""

import argparse
import concurrent.futures
import itertools
import json
import multiprocessing
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TIMEOUT_SECONDS = 60
FATAL_MESSAGE = "TARVIK terminated by fatal error\n"
DEFAULT_SETTINGS = "  HISTORY SIZE: 10\n DISPLAY WIDTH: 79\n DISPLAY LINES: 11\n"
JSON_FILE_NAME = re.compile(r"tarvik_(\d{4})_(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})\.json")
# The time the last word took, behind the first message line.
ELAPSED_TIME = re.compile(r"\s\((\d+(\.\d+)?(e[+-]\d+)?) (sec|msec)\)$")

# Memory short on purpose. The program runs under a limit of its address
# space, set in the child. The emulator keeps such limits for itself (they
# would bind the emulator, not the program), so the 32-bit program is bounded
# by the guest address space the emulator reserves: of 200 MB, a 96 MB stack
# takes its share (it cannot sit above the program image, which is loaded
# high), which leaves the program about 100 MB.
ADDRESS_SPACE_LIMIT = 200_000 * 1024
EMULATOR_MEMORY_OPTIONS = ["-R", "200M", "-s", "96M"]
# Memory run out by the stack itself: the whole address space a few hundred
# thousand entries fill (the emulator's guest space for the 32-bit program).
TIGHT_ADDRESS_SPACE_LIMIT = 12_000_000
TIGHT_EMULATOR_MEMORY_OPTIONS = ["-R", "32M"]

CASES = []


def case(group):
    def register(function):
        CASES.append((group, function))
        return function
    return register


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def expect_equal(actual, expected, what):
    expect(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


class Result:
    def __init__(self, completed, directory):
        self.status = completed.returncode
        self.out = completed.stdout.decode("utf-8", "replace") if completed.stdout is not None else ""
        self.err = completed.stderr.decode("utf-8", "replace") if completed.stderr is not None else ""
        self.directory = directory

    def files(self):
        return sorted(os.listdir(self.directory))


class Program:
    """The program under test, started in a scratch directory per case."""

    def __init__(self, path, emulator):
        self.path = os.path.abspath(path)
        self.emulator = emulator

    def command(self, arguments, program_name=None, short_of_memory=False, memory_mib=None):
        """memory_mib: the address space (for the emulator: the guest address
        space) is this many MiB, set by a shell that then becomes the program."""
        if self.emulator:
            name = ["-0", program_name] if program_name is not None else []
            memory = {False: [], True: EMULATOR_MEMORY_OPTIONS, "tight": TIGHT_EMULATOR_MEMORY_OPTIONS}[short_of_memory]
            if memory_mib is not None:
                memory = ["-R", f"{memory_mib}M"]
            return [self.emulator, *memory, *name, self.path, *arguments]
        if memory_mib is not None:
            return ["sh", "-c", f'ulimit -v {memory_mib * 1024} && exec "$@"', "sh", self.path, *arguments]
        return [self.path, *arguments]

    def run(self, arguments, directory, stdin_text=None, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            program_name=None, shell_prefix=None, short_of_memory=False, file_size_limit=None,
            file_size_signal=signal.SIG_IGN):
        """short_of_memory: the program gets about 100 to 200 MB (see
        ADDRESS_SPACE_LIMIT); "tight": far less (TIGHT_ADDRESS_SPACE_LIMIT). file_size_limit: no file it writes may
        grow past this many bytes; a write beyond fails instead of ending the program. file_size_signal: the action the
        program starts with for the signal that limit sends (ignored, or signal.SIG_DFL, which ends a process that
        keeps it)."""
        command = self.command(arguments, program_name, short_of_memory)
        executable = None
        if program_name is not None and not self.emulator:
            executable, command = self.path, [program_name, *arguments]
        if shell_prefix is not None:
            # Runs a shell step in the directory first, then becomes the program.
            command = ["sh", "-c", shell_prefix + ' && exec "$@"', "sh", *command]
        address_space = None
        if short_of_memory and not self.emulator:
            address_space = TIGHT_ADDRESS_SPACE_LIMIT if short_of_memory == "tight" else ADDRESS_SPACE_LIMIT

        def limit_the_child():
            if address_space is not None:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
                signal.signal(signal.SIGXFSZ, file_size_signal)

        completed = subprocess.run(
            command,
            executable=executable,
            cwd=directory,
            env=dict(os.environ, TZ="UTC"),
            input=stdin_text.encode() if stdin_text is not None else None,
            stdin=subprocess.DEVNULL if stdin_text is None else None,
            stdout=stdout,
            stderr=stderr,
            timeout=TIMEOUT_SECONDS,
            preexec_fn=limit_the_child,
        )
        return Result(completed, directory)


def screens(out):
    """The screens of an interactive run: its standard output cut at each prompt
    "> ", every screen a list of lines with the elapsed time stripped."""
    return [[ELAPSED_TIME.sub("", line) for line in chunk.split("\n")] for chunk in out.split("> ")]


def message_lines(screen):
    """The two message lines of a calculator screen, above its last rule."""
    return screen[-4:-2]


def parse_document(text):
    document = json.loads(text)
    expect_equal(sorted(document), ["register", "stack"], "keys of the document")
    expect_equal(len(document["register"]), 26, "number of registers")
    return document


def entries(items):
    """Each entry as (type, value); an empty register as None."""
    pairs = []
    for item in items:
        if len(item) != 2 or "type" not in item or "value" not in item:
            expect_equal(sorted(item), ["type", "value"], "keys of an entry")
        pairs.append(None if item["type"] is None and item["value"] is None else (item["type"], item["value"]))
    return pairs


def stack_in(text):
    """The stack entries of a document's text."""
    return entries(parse_document(text)["stack"])


def stack_in_file(directory, name):
    with open(os.path.join(directory, name), encoding="utf-8") as file:
        return stack_in(file.read())


def batch(program, directory, *lines, options="-dj"):
    """A batch run with the JSON on standard error; its document."""
    result = program.run([options, "--", *lines], directory)
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.out, "json\n", "standard output")
    expect(result.err.startswith("\n"), "a newline before the document")
    return parse_document(result.err)


def stack_of(program, directory, *lines):
    return entries(batch(program, directory, *lines)["stack"])


# --- batch runs, JSON on standard error


@case("batch")
def each_argument_is_one_line(program, directory):
    document = batch(program, directory, "1 2 +", '"a b"', "2.5")
    expect_equal(entries(document["register"]), [None] * 26, "registers")
    expect_equal(entries(document["stack"]),
                 [("Integer", "3"), ("String", "a b"), ("Floating", "2.5")], "stack, bottom first")


@case("batch")
def registers_and_texts_with_escapes(program, directory):
    registers = entries(batch(program, directory, "7 stra", '"tab\there back\\slash" strc', '"é" strz')["register"])
    expect_equal(registers[0], ("Integer", "7"), "register A")
    expect_equal(registers[1], None, "register B")
    expect_equal(registers[2], ("String", "tab\there back\\slash"), "register C")
    expect_equal(registers[25], ("String", "é"), "register Z, its bytes written as they are")


@case("batch")
def display_settings_shape_the_values(program, directory):
    # The document shows every value under the settings in force at the end.
    runs = [
        (["1 3 /", "ff"], [("Rational", "1/3")]),
        (["1 4 /", "ad"], [("Rational", "0.25")]),
        (["0xFF", "udec"], [("Dword", "255")]),
        (["byte", "0x1FF"], [("Byte", "0xFF")]),
        (["fix", "digit 2", "2.5"], [("Floating", "2.50")]),
        (["sci", "digit 15", "4"], [("Integer", "4.00000000000000E+00")]),
        (["eng", "digit 4", "0.072855"], [("Floating", "72.86E-03")]),
    ]
    for lines, expected in runs:
        expect_equal(stack_of(program, directory, *lines), expected, f"stack after {lines}")


@case("batch")
def one_word_commands_need_an_argument_of_their_own(program, directory):
    expect_equal(stack_of(program, directory, "1", "2", "undo"), [("Integer", "1")], "undo alone")
    expect_equal(stack_of(program, directory, "1", "2 undo"), [("Integer", "1"), ("Integer", "2")],
                 "undo inside a line is no word")


@case("batch")
def failures_drop_the_rest_of_their_line_only(program, directory):
    stack = stack_of(program, directory, "1 nosuchword 2", "3", "+ + +", "4")
    expect_equal(stack, [("Integer", "4"), ("Integer", "4")], "stack")


@case("batch")
def exit_words_do_not_stop_a_batch_run(program, directory):
    expect_equal(stack_of(program, directory, "exit", "5", "q", "6"), [("Integer", "5"), ("Integer", "6")], "stack")


@case("batch")
def lines_that_begin_with_a_minus_set_options(program, directory):
    # "-d" is a line and an option: the JSON goes to standard error.
    result = program.run(["-j", "--", "3", "-d"], directory)
    expect_equal(result.status, 0, "exit status")
    expect_equal(stack_in(result.err), [("Integer", "3")], "stack")
    expect_equal(result.files(), [], "files written")


@case("batch")
def a_closed_standard_output_does_not_stop_a_batch_run(program, directory):
    # The reader of the pipe is gone before the program writes "json" to it.
    reading, writing = os.pipe()
    os.close(reading)
    try:
        result = program.run(["-j", "--", "1 2 +"], directory, stdout=writing)
    finally:
        os.close(writing)
    expect_equal(result.status, 0, "exit status")
    names = result.files()
    expect_equal(len(names), 1, "number of files written")
    expect_equal(result.err, f"\nJSON OUTPUT\nout: {names[0]}\n", "standard error")
    expect_equal(stack_in_file(directory, names[0]), [("Integer", "3")], "stack in the file")


# --- complex functions at both ends of the double range, in every build


@case("batch")
def complex_functions_at_both_ends_of_the_range(program, directory):
    # The true values, from mpmath at 3000 bits, to the 15 digits shown.
    lines_and_values = [
        ("1.5e308 1.5e308 mkc sqrt", "1.34560773324911E+154 + i5.57368972745901E+153"),
        ("1.5e308 1.5e308 mkc cbrt", "5.76075223591904E+102 + i1.54358890941029E+102"),
        ("1.5e308 1.5e308 mkc ln", "7.09948247340554E+02 + i7.85398163397448E-01"),
        ("1.5e308 1.5e308 mkc log", "3.08326606256888E+02 + i3.41094088460460E-01"),
        ("1.5e308 1.5e308 mkc lb", "1.02423881572603E+03 + i1.13309003545680E+00"),
        ("1.5e308 1.5e308 mkc asinr", "7.85398163397448E-01 + i7.10641394521114E+02"),
        ("1.5e308 1.5e308 mkc acosr", "7.85398163397448E-01 - i7.10641394521114E+02"),
        ("1.5e308 1.5e308 mkc asinh", "7.10641394521114E+02 + i7.85398163397448E-01"),
        ("1.5e308 1.5e308 mkc acosh", "7.10641394521114E+02 + i7.85398163397448E-01"),
        ("1e-320 1e-320 mkc ln", "-7.36480667300694E+02 + i7.85398163397448E-01"),
        ("5e-324 5e-324 mkc sqrt", "2.44210972613083E-162 + i1.01155496936663E-162"),
        ("710 0.7853981633974483 mkc exp", "1.57967284828820E+308 + i1.57967284828820E+308"),
        ("0 1.5707963267948966 mkc tanh", "0.00000000000000E+00 + i1.63312393531954E+16"),
        ("0.0001780067061734507 1.5690561442970854 mkc tanh", "5.81736776488717E+01 + i5.68701097528977E+02"),
        ("3e15 1 mkc tanr", "1.92705863555791E-02 + i7.62268407646309E-01"),
    ]
    stack = stack_of(program, directory, "sci", "digit 15", *[line for line, _ in lines_and_values])
    expect_equal(stack, [("Complex", value) for _, value in lines_and_values], "stack, bottom first")


# --- batch runs, JSON to a file


@case("file")
def document_goes_to_a_file_named_by_the_time(program, directory):
    before = time.gmtime(time.time() - 1)
    result = program.run(["-j", "--", "1", "2", "+"], directory)
    after = time.gmtime(time.time() + 1)
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.out, "json\n", "standard output")
    names = result.files()
    expect_equal(len(names), 1, "number of files written")
    name = names[0]
    expect_equal(result.err, f"\nJSON OUTPUT\nout: {name}\n", "standard error")
    match = JSON_FILE_NAME.fullmatch(name)
    expect(match is not None, f"file name {name!r}")
    stamp = time.struct_time(tuple(int(part) for part in match.groups()) + (0, 0, -1))
    expect(time.mktime(before) <= time.mktime(stamp) <= time.mktime(after), f"{name} names the time of the run")
    expect_equal(stack_in_file(directory, name), [("Integer", "3")], "stack in the file")


@case("file")
def a_file_that_cannot_be_written_is_a_fatal_end(program, directory):
    # The working directory is gone, so no file can be created in it.
    result = program.run(["-j", "--", "1"], directory, shell_prefix='rmdir "$PWD"')
    expect_equal(result.status, 1, "exit status")
    expect_equal(result.out, "json\n", "standard output")
    expect_equal(result.err, "\nJSON OUTPUT\n[!] OUTPUT FAILED\n" + FATAL_MESSAGE, "standard error")


@case("file")
def a_document_that_cannot_be_printed_is_a_fatal_end(program, directory):
    with open("/dev/full", "wb") as full:
        result = program.run(["-dj", "--", "1"], directory, stderr=full)
    expect_equal(result.status, 1, "exit status")
    expect_equal(result.out, "json\n", "standard output")


@case("file")
def a_failed_second_output_keeps_the_first_file(program, directory):
    # Both outputs are likely to fall into one second and so share one name;
    # the second, far larger one cannot be written whole.
    lines = "1 2\njson\n1 100000 ndupn\njson\nexit\n"
    result = program.run(["-d"], directory, stdin_text=lines, file_size_limit=64 * 1024)
    expect_equal(result.status, 0, "exit status")
    drawn = screens(result.out)
    expect_equal(message_lines(drawn[4]), [" [!] JSON output", " Error: Failed to output file"], "message after the second json")
    names = result.files()
    expect(names and all(JSON_FILE_NAME.fullmatch(name) for name in names), f"only JSON files are left: {names}")
    for name in names:
        expect_equal(stack_in_file(directory, name), [("Integer", "1"), ("Integer", "2")], f"stack in {name}")


def plant_earlier_json_files(directory, mode=0o644):
    """Small files at the JSON file names of a run started now (from a second
    back to its time out), so that the run's output replaces one of them; their
    contents by name."""
    now = int(time.time())
    earlier = {}
    for second in range(now - 1, now + TIMEOUT_SECONDS + 2):
        name = time.strftime("tarvik_%Y_%m%d_%H%M%S.json", time.gmtime(second))
        earlier[name] = f"earlier {second}\n".encode()
        plant_file(directory, name, earlier[name], mode)
    return earlier


def plant_file(directory, name, content, mode=0o644):
    path = os.path.join(directory, name)
    with open(path, "wb") as file:
        file.write(content)
    os.chmod(path, mode)


def read_bytes(directory, name):
    with open(os.path.join(directory, name), "rb") as file:
        return file.read()


def expect_files_kept(directory, earlier):
    """Only the files given are there, each with its bytes as before."""
    expect_equal(sorted(os.listdir(directory)), sorted(earlier), "files in the directory")
    for name, content in earlier.items():
        expect_equal(read_bytes(directory, name), content, f"the bytes of {name}")


def permissions(directory, name):
    return f"{os.lstat(os.path.join(directory, name)).st_mode & 0o7777:04o}"


# A config of a single setting, smaller than the limit; any config the program
# writes holds all three settings and so is larger. The screen goes to a pipe,
# which the limit does not bind.
SMALL_CONFIG = b"#TARVIK CONFIG\n#DO NOT CHANGE\nhist,3\n"
SMALL_FILE_SIZE_LIMIT = 48


@case("file")
def outputs_past_the_file_size_limit_are_refused_and_the_session_goes_on(program, directory):
    # The program starts with the signal the limit sends at its default
    # action, which would end it.
    earlier = plant_earlier_json_files(directory)
    earlier["config"] = SMALL_CONFIG
    plant_file(directory, "config", SMALL_CONFIG)
    lines = "1 2\njson\nconfig\nsave\ncalc\n3 +\nq\n"
    result = program.run(["-d"], directory, stdin_text=lines, file_size_limit=SMALL_FILE_SIZE_LIMIT,
                         file_size_signal=signal.SIG_DFL)
    expect_equal(result.status, 0, "exit status")
    drawn = screens(result.out)
    expect_equal(len(drawn), 8, "a screen for every line but the exit word")
    expect_equal(message_lines(drawn[2]), [" [!] JSON output", " Error: Failed to output file"], "message after json")
    expect_equal((stack_depth_shown(drawn[2]), x_row_value(drawn[2])), (2, "2"), "the stack kept")
    expect_equal(message_lines(drawn[4]), [" [!] Save config", " Error: FAILED to SAVE config"], "message after save")
    expect_equal((stack_depth_shown(drawn[6]), x_row_value(drawn[6])), (2, "5"), "the stack after the next line")
    expect_files_kept(directory, earlier)


@case("file")
def a_batch_output_past_the_file_size_limit_is_a_fatal_end(program, directory):
    earlier = plant_earlier_json_files(directory)
    result = program.run(["-j", "--", "1 2"], directory, file_size_limit=SMALL_FILE_SIZE_LIMIT,
                         file_size_signal=signal.SIG_DFL)
    expect_equal(result.status, 1, "exit status")
    expect_equal(result.out, "json\n", "standard output")
    expect_equal(result.err, "\nJSON OUTPUT\n[!] OUTPUT FAILED\n" + FATAL_MESSAGE, "standard error")
    expect_files_kept(directory, earlier)


@case("file")
def replaced_files_keep_their_permissions(program, directory):
    # The file mode mask of the run would give a new file 0644.
    earlier = plant_earlier_json_files(directory, mode=0o600)
    plant_file(directory, "config", SMALL_CONFIG, mode=0o600)
    result = program.run(["-d"], directory, stdin_text="6 7 *\njson\nconfig\nsave\ncalc\nq\n",
                         shell_prefix="umask 022")
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.files(), sorted([*earlier, "config"]), "files in the directory")
    replaced = [name for name, content in earlier.items() if read_bytes(directory, name) != content]
    expect_equal(len(replaced), 1, f"JSON files replaced: {replaced}")
    expect_equal(stack_in_file(directory, replaced[0]), [("Integer", "42")], "stack in the replaced file")
    expect_equal(read_bytes(directory, "config"), SMALL_CONFIG + b"widt,79\nline,11\n", "config saved anew")
    for name in [*earlier, "config"]:
        expect_equal(permissions(directory, name), "0600", f"the permissions of {name}")


@case("file")
def runs_writing_one_name_at_once_each_leave_a_whole_file(program, directory):
    # Started together, the runs mostly fall into one second and so write one
    # name; each document is large enough to take a while.
    runs = [subprocess.Popen([*program.command(["-j", "--", f"{index} 30000 ndupn"])], cwd=directory,
                             env=dict(os.environ, TZ="UTC"), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE) for index in range(1, 5)]
    for run in runs:
        run.communicate(timeout=TIMEOUT_SECONDS)
        expect_equal(run.returncode, 0, "exit status")
    names = sorted(os.listdir(directory))
    expect(names and all(JSON_FILE_NAME.fullmatch(name) for name in names), f"only JSON files are left: {names}")
    for name in names:
        stack = stack_in_file(directory, name)
        expect_equal(len(stack), 30001, f"entries in {name}")
        expect(len(set(stack[:-1])) == 1, f"{name} holds the document of one run")


@case("file")
def links_planted_at_temporary_names_are_left_alone(program, directory):
    # The names the temporary files once had, and the pattern they have now.
    target = os.path.join(directory, "target")
    with open(target, "w") as file:
        file.write("precious\n")
    planted = ["config.tmp", "tarvik.json.tmp"]
    stamp = time.gmtime()
    for second in range(0, 3):
        planted.append(time.strftime("tarvik_%Y_%m%d_%H%M%S.json.tmp", time.gmtime(time.mktime(stamp) + second)))
    for name in planted:
        os.symlink("target", os.path.join(directory, name))
    result = program.run(["-d"], directory, stdin_text="1 2\njson\nconfig\nsave\ncalc\nexit\n")
    expect_equal(result.status, 0, "exit status")
    with open(target) as file:
        expect_equal(file.read(), "precious\n", "the file the links point to")
    for name in planted:
        expect_equal(os.readlink(os.path.join(directory, name)), "target", f"the link {name}")
    written = [name for name in result.files() if name not in planted and name != "target"]
    expect_equal(len(written), 2, f"the JSON file and config: {written}")
    expect("config" in written, "config written")


@case("file")
def a_config_that_is_no_regular_file_is_refused_without_waiting(program, directory):
    # A FIFO nobody writes to would hold a reader that waits for a writer; a
    # device without end would be read until memory runs out.
    config = os.path.join(directory, "config")
    for what, make in (("a FIFO", lambda: os.mkfifo(config)),
                       ("a link to /dev/zero", lambda: os.symlink("/dev/zero", config))):
        make()
        result = program.run(["-d"], directory, stdin_text="config\nload\nq\n")
        expect_equal(result.status, 0, f"exit status with {what}")
        expect_equal(result.err, DEFAULT_SETTINGS, f"standard error with {what}")
        expect_equal(message_lines(screens(result.out)[2]), [" [!] Load config", " Error: FAILED to LOAD config"],
                     f"message after load with {what}")
        expect(result.files() == ["config"] and not os.path.isfile(config), f"{what} left as it was")
        os.remove(config)


# --- option rules


@case("options")
def batch_needs_lines_after_a_marker(program, directory):
    for arguments in (["-j"], ["-j", "--"], ["-j", "1", "2"], ["-dj", "1", "--"]):
        result = program.run(arguments, directory)
        expect_equal(result.status, 1, f"exit status of {arguments}")
        expect_equal(result.out, "json\n", f"standard output of {arguments}")
        expect_equal(result.err, FATAL_MESSAGE, f"standard error of {arguments}")


@case("options")
def any_argument_beginning_with_two_minus_signs_marks_the_lines(program, directory):
    result = program.run(["-dj", "--lines", "7"], directory)
    expect_equal(result.status, 0, "exit status")
    expect_equal(stack_in(result.err), [("Integer", "7")], "stack")


@case("options")
def the_program_name_marks_nothing(program, directory):
    result = program.run(["-dj", "5"], directory, program_name="--tarvik")
    expect_equal(result.status, 1, "exit status")
    expect_equal(result.err, FATAL_MESSAGE, "standard error")


@case("options")
def option_letters_in_either_case_and_any_byte(program, directory):
    result = program.run(["-J", b"-\xff\x80", "-D", "--", "8"], directory)
    expect_equal(result.status, 0, "exit status")
    expect_equal(stack_in(result.err), [("Integer", "8")], "stack")
    result = program.run(["-xyz", "-j", "--", "8"], directory)
    expect_equal(result.err.splitlines()[1:], ["JSON OUTPUT", f"out: {result.files()[0]}"], "standard error")


# --- interactive runs


@case("interactive")
def exit_ends_the_run_without_a_message(program, directory):
    result = program.run(["-d"], directory, stdin_text="1 2 +\nEXIT\n")
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.err, DEFAULT_SETTINGS, "standard error")
    expect_equal(len(screens(result.out)), 3, "two prompts, nothing drawn after the exit")
    expect(result.out.endswith("> "), "the run ends at the prompt")


@case("interactive")
def end_of_input_is_a_fatal_end(program, directory):
    result = program.run(["-d"], directory, stdin_text="1 2 +\n")
    expect_equal(result.status, 1, "exit status")
    expect_equal(result.err, DEFAULT_SETTINGS + FATAL_MESSAGE, "standard error")


@case("interactive")
def the_configuration_file_is_read(program, directory):
    with open(os.path.join(directory, "config"), "w") as config:
        config.write("#TARVIK CONFIG\n#DO NOT CHANGE\nhist,3\nwidt,100\nline,20\n")
    result = program.run(["-d"], directory, stdin_text="q\n")
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.err, "  HISTORY SIZE: 3\n DISPLAY WIDTH: 100\n DISPLAY LINES: 20\n", "standard error")


@case("interactive")
def without_a_terminal_blank_lines_stand_for_the_cleared_screen(program, directory):
    result = program.run([], directory, stdin_text="quit\n")
    expect_equal(result.status, 0, "exit status")
    expect(result.out.startswith("\n" * 5), "five newlines before the screen")
    expect("\x1b" not in result.out, "no escape sequence on a pipe")


@case("interactive")
def json_command_writes_a_file(program, directory):
    result = program.run(["-d"], directory, stdin_text="6 7 *\njson\nexit\n")
    expect_equal(result.status, 0, "exit status")
    names = result.files()
    expect(len(names) == 1 and JSON_FILE_NAME.fullmatch(names[0]), f"files written: {names}")
    expect_equal(stack_in_file(directory, names[0]), [("Integer", "42")], "stack in the file")


# The two banner lines and the rule under them, above every screen.
BANNER = [" tarvik", " engineering calculator in reverse Polish notation", "-" * 79]


def calculator_screen(status, rows, message):
    """The calculator screen at the default settings (width 79, 11 stack rows,
    long type names): the rows are the eleven stack rows, highest level first."""
    rule = "-" * 79
    return [*BANNER,
            " VORNIX: (FD) (Rad) (Hex) (Dword) ", status, "=" * 79,
            "  #  TYPE       :" + " " * 56 + "VALUE", "_" * 79,
            *rows, rule, *message, rule, ""]


EMPTY_ROWS = ["  -:            :"] * 8


@case("interactive")
def screens_show_the_stack_and_the_last_operation(program, directory):
    result = program.run(["-d"], directory, stdin_text="1 2 +\n2 3 /\nexit\n")
    expect_equal(result.status, 0, "exit status")
    drawn = screens(result.out)
    expect_equal(len(drawn), 4, "three screens, then nothing after the exit word")
    expect_equal(drawn[0], calculator_screen(
        " Std:  9/15,  Stack: Empty,  History: Init",
        EMPTY_ROWS + ["  Z:            :", "  Y:            :", "  X:            :"],
        [" Welcome to TARVIK!", " Ready to operate"]), "first screen")
    expect_equal(drawn[2], calculator_screen(
        " Std:  9/15,  Stack: 2,  History: 0/2",
        EMPTY_ROWS + ["  Z:            :",
                      "  Y: Integer    :" + " " * 60 + "3",
                      "  X: Rational   :" + " " * 50 + "0.666666667"],
        [" DIVIDE Y/X", " Ready to operate"]), "screen after 2 3 /")


@case("interactive")
def register_view_lists_the_full_texts(program, directory):
    result = program.run(["-d"], directory, stdin_text="5 strA 7\nview\n\nexit\n")
    expect_equal(result.status, 0, "exit status")
    drawn = screens(result.out)
    view = drawn[2]
    expect_equal(view[:3], BANNER, "banner")
    expect(view[-3:] == ["-" * 79, "(Press Return or Enter)", ""], f"the view ends with its prompt line: {view}")
    expect("X: Integer:" in view and view[view.index("X: Integer:") + 1] == "7", f"X in full: {view}")
    calculator_again = drawn[3]
    expect("  X: Integer    :" + " " * 60 + "7" in calculator_again, "any line returns to the calculator")


# --- memory that cannot hold what a word needs (not with the sanitizers,
# which cannot start under a limit of the address space)

TOO_LARGE = " Error: Too large to operate"


def x_row_value(screen):
    """The text of the X row of a calculator screen."""
    rows = [line for line in screen if re.match(r"\s+X: ", line)]
    expect_equal(len(rows), 1, f"X rows of {screen}")
    return rows[0].split(":", 2)[2].strip()


def stack_depth_shown(screen):
    match = next((re.search(r"Stack: (\d+|Empty)", line) for line in screen if "Stack: " in line), None)
    expect(match is not None, f"a stack depth on {screen}")
    return 0 if match.group(1) == "Empty" else int(match.group(1))


@case("memory")
def a_word_beyond_memory_is_refused_and_the_session_goes_on(program, directory):
    lines = "1 2 3\n7 16000000 ndupn\ndepth\nexit\n"
    result = program.run(["-d"], directory, stdin_text=lines, short_of_memory=True)
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.err, DEFAULT_SETTINGS, "standard error")
    drawn = screens(result.out)
    expect_equal(message_lines(drawn[2]), [" [!] DUPLICATE LAST N-1 TIMES and PUSH N", TOO_LARGE], "message after ndupn")
    expect_equal((stack_depth_shown(drawn[2]), x_row_value(drawn[2])), (5, "16000000"), "the stack kept")
    expect_equal(x_row_value(drawn[3]), "5", "depth after the refusal")


@case("memory")
def a_batch_run_beyond_memory_still_gives_its_document(program, directory):
    result = program.run(["-dj", "--", "5 6", "7 16000000 ndupn", "depth"], directory, short_of_memory=True)
    expect_equal(result.status, 0, "exit status")
    expect_equal(stack_in(result.err), [("Integer", value) for value in ("5", "6", "7", "16000000", "4")], "stack")


@case("memory")
def a_line_of_builders_stops_at_the_first_that_memory_cannot_hold(program, directory):
    lines = "1024 mkumat 1024 mkumat 1024 mkumat 1024 mkumat\ndepth\nexit\n"
    result = program.run(["-d"], directory, stdin_text=lines, short_of_memory=True)
    expect_equal(result.status, 0, "exit status")
    drawn = screens(result.out)
    expect_equal(message_lines(drawn[1]), [" [!] MAKE UNIT MATRIX", TOO_LARGE], "message after the line")
    expect_equal(x_row_value(drawn[1]), "1024", "the size of the refused matrix still on top")
    built = stack_depth_shown(drawn[1]) - 1
    expect(1 <= built <= 3, f"{built} matrices built before the refusal")
    expect_equal(x_row_value(drawn[2]), str(built + 1), "depth after the refusal")


@case("memory")
def a_stack_that_fills_all_memory_is_refused_and_the_session_goes_on(program, directory):
    # No error was shown before: the first is the refusal itself, of a literal,
    # or of a whole line where the line before left no room to take back the
    # memory of the next screen (which of the two depends on where the heap's
    # free pieces lie). Each literal is an element of its own, so memory fills
    # after a few hundred thousand.
    lines = ("1 " * 300 + "\n") * 2500 + "exit\n"
    result = program.run(["-d"], directory, stdin_text=lines, short_of_memory="tight")
    expect_equal(result.status, 0, "exit status")
    expect_equal(result.err, DEFAULT_SETTINGS, "standard error")
    drawn = screens(result.out)
    refusals = ([PUSH_TITLE, TOO_LARGE], [LINE_TITLE, TOO_LARGE])
    refused = [index for index, screen in enumerate(drawn) if message_lines(screen) in refusals]
    expect(refused, "a refusal")
    full = stack_depth_shown(drawn[refused[0]])
    expect(full > 1000, f"{full} entries before memory ran out")
    # Later lines are refused as well, at a literal or, when the heap's free
    # pieces that are left lie too scattered for the line's words, whole; none
    # loses an entry. A screen refused (naming itself) shows nothing of the line.
    last_drawn = next(screen for screen in reversed(drawn[:-1]) if screen != SCREEN_REFUSED)
    expect(message_lines(last_drawn) in refusals, f"message after the last line drawn: {message_lines(last_drawn)}")
    last = stack_depth_shown(last_drawn)
    expect(last >= full, f"{last} entries at the end, {full} at the first refusal")
    expect(any(re.fullmatch(r"\s*X: Integer\s*:\s*1", line) for line in last_drawn), "1 on top of the stack")


@case("memory")
def room_made_for_a_long_line_includes_the_pool_chunks_that_clear_emptied(program, directory):
    # The 14,400 entries of the matrix lie in the element pool's chunks. Once
    # clear removed them, those chunks are memory the string needs: the room
    # made for it gives them back, else it is refused.
    mib = 40 if program.emulator else 12
    string = "0123456789" * 195_000
    lines = f'120 mkumat\nclear\n"{string}"\nexit\n'
    completed = subprocess.run(program.command(["-d"], memory_mib=mib), cwd=directory, env=dict(os.environ, TZ="UTC"),
                               input=lines.encode(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=END_WAIT_SECONDS)
    expect_equal(completed.returncode, 0, "exit status")
    drawn = screens(completed.stdout.decode())
    expect_equal(message_lines(drawn[3])[1], READY, "message after the string")
    expect_equal(stack_depth_shown(drawn[3]), 1, "depth after the string")


def resident_kib(process):
    """The memory a running program holds in pages, from its status in /proc."""
    with open(f"/proc/{process.pid}/status", encoding="utf-8") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


@case("memory")
def reset_gives_back_the_memory_of_a_large_stack(program, directory):
    # Under the emulator, the status in /proc is the emulator's own.
    if program.emulator:
        return
    typist = Typist(program, directory, None)
    try:
        expect(typist.next_screen() is not None, "the first screen")
        fresh = resident_kib(typist.process)
        for line in ("1 10000000 ndupn", "reset", "y"):
            expect(typist.type(line) and typist.next_screen() is not None, f"the screen after {line}")
        after = resident_kib(typist.process)
        out, status, _ = typist.finish(["q"])
    finally:
        if typist.process.poll() is None:
            typist.process.kill()
            typist.process.wait()
    # Ten million entries take about 160 MB; a fresh session holds a few.
    expect(after <= fresh + 8 * 1024, f"{after} KiB resident after reset, {fresh} KiB at the start")
    expect_equal(status, 0, "exit status")


# --- memory run out by the stack itself, at every size of memory of a range,
# by every kind of entry: each line has its screen, no entry is lost, and what
# a user does next (the screens, json, clear, new work, undo, q) still runs.

RULE = "-" * 79
PRESS_RETURN = [RULE, "(Press Return or Enter)", ""]
READY = " Ready to operate"
# The titles of refusals for want of memory: a literal, a line refused whole.
PUSH_TITLE = " [!] PUSH"
LINE_TITLE = " [!] OPERATIONAL ERROR"
# A calculator screen that memory could not hold even once room was made: its
# refusal lines alone, naming the screen; what the line did shows on the next.
SCREEN_REFUSED = [" [!] Engineering Stack Calculator VORNIX", TOO_LARGE, ""]
# A string of a few MB, its digits telling where a cut fell.
LONG_STRING = "0123456789" * 300_000


class Filling:
    """A kind of input that fills the stack: the line of number `row`, with
    entries distinct from line to line (so that the screens differ), each line
    adding `entries` when taken whole, and the title its builder shows when
    refused (None for literals alone). `first` lines come before the filling
    and leave `bottom` at the bottom of the stack, `shown` come after memory
    ran out; `sizes` picks the sizes of memory it runs at from those of the
    sweep. `batch_line`, when given, fills the same stack in a batch run, and
    `batch_entries` are all the entries its lines may leave."""

    def __init__(self, name, line, entries, builder=None, first=(), bottom=(), shown=(), sizes=lambda sizes: sizes,
                 batch_line=None, batch_entries=()):
        self.name, self.line, self.entries, self.builder = name, line, entries, builder
        self.first, self.bottom, self.shown = list(first), list(bottom), list(shown)
        self.sizes, self.batch_line, self.batch_entries = sizes, batch_line, set(batch_entries)


def numbers(row, count=1000):
    return range(count * row, count * (row + 1))


def integers(row):
    return " ".join(str(n) for n in numbers(row))


UNIT_MATRIX_ORDERS = range(2, 13)


def unit_matrix_lines(row):
    return " ".join(f"{UNIT_MATRIX_ORDERS[(row + n) % len(UNIT_MATRIX_ORDERS)]} mkumat" for n in range(20))


def unit_matrix(order):
    """A unit matrix as the document writes it."""
    return "[" + ", ".join("[" + ", ".join("1" if column == row else "0" for column in range(order)) + "]"
                           for row in range(order)) + "]"


# What a line of unit matrices may leave: a matrix built, or the order of one
# that memory could not hold.
UNIT_MATRIX_LINE_ENTRIES = [*(("Matrix", unit_matrix(order)) for order in UNIT_MATRIX_ORDERS),
                            *(("Integer", str(order)) for order in UNIT_MATRIX_ORDERS)]


# A matrix and a tuple whose texts are far larger than any buffer the JSON
# output may use, and their texts in the document, written out by hand.
LARGE_MATRIX_ORDER = 150
LARGE_TUPLE_LENGTH = 20_000
LARGE_MATRIX_AND_TUPLE = [f"{LARGE_MATRIX_ORDER} mkumat",
                          " ".join(str(n) for n in range(LARGE_TUPLE_LENGTH)) + f" {LARGE_TUPLE_LENGTH} mrtup"]
LARGE_MATRIX_AND_TUPLE_TEXTS = [
    ("Matrix", unit_matrix(LARGE_MATRIX_ORDER)),
    ("Tuple[Row]", "[" + ", ".join(str(n) for n in range(LARGE_TUPLE_LENGTH)) + "]"),
]

FILLINGS = [
    Filling("integers", integers, 1000),
    Filling("floats", lambda row: " ".join(f"{n}.5" for n in numbers(row)), 1000),
    Filling("strings", lambda row: " ".join(f'"s{n}"' for n in numbers(row)), 1000),
    Filling("binary words", lambda row: " ".join(f"0x{n:X}" for n in numbers(row)), 1000),
    Filling("tuples", lambda row: " ".join(f"{n} {n + 1} {n + 2} 3 mrtup" for n in numbers(row)[::4]), 250,
            builder=" [!] MAKE ROW TUPLE"),
    Filling("matrices", unit_matrix_lines, 20, builder=" [!] MAKE UNIT MATRIX"),
    # The string in register A and at the bottom of the stack, shown in the
    # register rows once memory has run out.
    Filling("a long string", integers, 1000, first=[f'"{LONG_STRING}" dup strA'], bottom=[("String", LONG_STRING)],
            shown=["reg"], sizes=lambda sizes: sizes[-1:]),
    # Saved whole by json once integers took all the rest; in a batch run the
    # small matrices fill memory, since a batch takes its lines as arguments,
    # which cannot hold the integers of all memory. Not at the smallest size,
    # where memory cannot hold the tuple beside the matrix.
    Filling("a large matrix and tuple", integers, 1000, first=LARGE_MATRIX_AND_TUPLE,
            bottom=LARGE_MATRIX_AND_TUPLE_TEXTS, sizes=lambda sizes: sizes[1:] if sizes[0] < 8 else sizes,
            batch_line=unit_matrix_lines, batch_entries=UNIT_MATRIX_LINE_ENTRIES),
]
# Filler lines typed after the first one memory could not hold, and typed
# ahead of their screens while filling.
REFUSED_FILLER_LINES = 5
# A line of one string of 10 KB, typed once clear emptied the stack, and one
# of 1 MB, typed once reset took everything away.
TEN_KB_LINE = '"' + "0123456789" * 1_024 + '"'
ONE_MB_LINE = '"' + "0123456789" * 100_000 + '"'


def after_memory_ran_out(lines_after_reset):
    """What a user types once memory has run out, and the screen each line shows."""
    return [("ver", "version"), ("calc", "calculator"), ("view", "view"), ("calc", "calculator"),
            ("config", "configuration"), ("calc", "calculator"), ("json", "calculator"), ("clear", "calculator"),
            (TEN_KB_LINE, "calculator"), ("1 2 +", "calculator"), ("undo", "calculator"), ("reset", "calculator"),
            ("y", "calculator"), *((line, "calculator") for line in lines_after_reset)]


# The smallest memory in which the lines after reset are taken as in a fresh
# session. Below it, the C library's allocator keeps a few freed blocks of
# each small size in a cache of its own, wherever they lie: one left high in
# the heap by the filling keeps the heap's free top from going back, and a
# fresh session at 6 MiB has next to nothing to spare for the line of a
# megabyte: it takes the line only because the line's outgrown buffers,
# freed side by side, then hold the string.
AFTER_RESET_SMALLEST_MIB = 8


# The line after reset that needs most of the memory asks `ndupn` for this
# share of the entries a fresh session at the same size of memory takes.
AFTER_RESET_SHARE = 0.8
# Those are found by asking for fewer and fewer, each count this share of the
# last, from one that no memory of the size can hold: a count refused costs
# next to nothing.
FEWER_ENTRIES = 0.9


def after_reset(entries):
    """The lines typed after reset, which a session takes as a fresh one at the
    same size of memory does: a line of a megabyte, then one that asks for
    `entries` entries, most of the memory left."""
    return [ONE_MB_LINE, f"1 {entries} ndupn"]


def most_entries_of_a_fresh_session(program, directory, mib):
    """The most entries, to a tenth, that `1 K ndupn` takes in a fresh session
    at this size of memory once it took the line of a megabyte."""
    typist = Typist(program, tempfile.mkdtemp(dir=directory), mib)
    try:
        screen = typist.next_screen() and typist.type(ONE_MB_LINE) and typist.next_screen()
        expect(screen and TOO_LARGE not in message_lines(screen), f"a fresh session at {mib} MiB refuses {ONE_MB_LINE[:12]}")
        # No entry takes fewer bytes than a pointer of the 32-bit program.
        count = mib * 2**20 // 8
        while count > 0:
            screen = typist.type(f"1 {count} ndupn") and typist.next_screen()
            expect(screen, f"a fresh session at {mib} MiB ended at 1 {count} ndupn")
            if TOO_LARGE not in message_lines(screen):
                break
            count = int(count * FEWER_ENTRIES)
        _, status, _ = typist.finish(["q"])
        expect_equal(status, 0, f"exit status of a fresh session at {mib} MiB")
        return count
    finally:
        if typist.process.poll() is None:
            typist.process.kill()
            typist.process.wait()


def after_reset_in_a_fresh_session(program, directory, mib):
    """The lines typed after reset at this size of memory, each with whether a
    fresh session at that size takes it and the depth of its stack after it.
    The line that needs most of the memory is asked from
    AFTER_RESET_SMALLEST_MIB; below it, a line of a fixed count."""
    if mib >= AFTER_RESET_SMALLEST_MIB:
        entries = int(most_entries_of_a_fresh_session(program, directory, mib) * AFTER_RESET_SHARE)
    else:
        entries = 20_000
    lines = after_reset(entries)
    return [(line, *answer) for line, answer in zip(lines, fresh_session(program, directory, mib, lines))]


# A screen comes within the first time (else the program waits for a key or
# hangs), and a run ends within the second once its last lines are typed
# (the json file of a million entries under the emulator among them). Runs
# start several at once.
SCREEN_WAIT_SECONDS = 60
END_WAIT_SECONDS = 300


class Typist:
    """An interactive run whose lines are typed as its screens come, so that
    what is typed next can follow from what the screens show."""

    def __init__(self, program, directory, mib):
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(program.command(["-d"], memory_mib=mib), cwd=directory,
                                        env=dict(os.environ, TZ="UTC"), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self.errors)
        self.out, self.typed = bytearray(), []

    def type(self, line):
        """Types a line without waiting for its screen; False when the program has ended."""
        self.typed.append(line)
        try:
            self.process.stdin.write(line.encode() + b"\n")
            self.process.stdin.flush()
            return True
        except BrokenPipeError:
            return False

    def next_screen(self):
        """The next screen, up to its prompt; None when none comes."""
        start, deadline = len(self.out), time.monotonic() + SCREEN_WAIT_SECONDS
        while len(self.out) == start or not self.out.endswith(b"> "):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.process.stdout], [], [], remaining)[0]:
                return None
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                return None
            self.out += chunk
        return screens(self.out[start:-2].decode("utf-8", "replace"))[0]

    def finish(self, lines):
        """Types the lines at once and waits for the end (a key wait takes its
        key from them); standard output, exit status and standard error."""
        self.typed += lines
        rest, _ = self.process.communicate("".join(line + "\n" for line in lines).encode(), timeout=END_WAIT_SECONDS)
        self.errors.seek(0)
        return (self.out + rest).decode("utf-8", "replace"), self.process.returncode, self.errors.read().decode()


def screen_kind(screen):
    """Which screen this is, when it is drawn whole; None otherwise."""
    if screen[:3] != BANNER or len(screen) < 8:
        return None
    if any(line.startswith(" VORNIX: ") for line in screen) and screen[-2] == RULE == screen[-5]:
        return "calculator"
    if screen[3] == " CONFIGURATION MODE" and screen[-2] == RULE == screen[-5]:
        return "configuration"
    if screen[3] == " VERSION DISPLAY" and screen[-3:] == PRESS_RETURN:
        return "version"
    if " STACK VIEW " in screen and screen[-3:] == PRESS_RETURN:
        return "view"
    return None


def listed_entries(screen, title):
    """The entries the register view lists under a title, as (type, text) in
    the order listed: register A first, the highest stack level first."""
    if title not in screen:
        return []
    lines, listed = screen[screen.index(title) + 2:], []
    while lines and lines[0] and not lines[0].startswith(" [!] NO DATA"):
        label = re.fullmatch(r"\w+: (.*):", lines[0])
        expect(label is not None and len(lines) > 1, f"an entry of the register view: {lines[:2]}")
        listed.append((label.group(1), lines[1]))
        lines = lines[2:]
    return listed


def history_shown(screen):
    """The history field of a calculator screen's status line."""
    match = next((re.search(r"History: (\S+)", line) for line in screen if "History: " in line), None)
    expect(match is not None, f"a history on {screen}")
    return match.group(1)


def sweep_point(program, directory, filling, mib, fresh):
    """One run of the sweep: the filling at this size of memory until a line
    is refused and a few lines more, then the lines a user types after memory
    ran out. Raises what went wrong while filling, or every line typed after
    that did not do its part."""
    tail = after_memory_ran_out([line for line, _, _ in fresh])
    typist = Typist(program, directory, mib)
    try:
        screen = typist.next_screen()
        for line in filling.first:
            screen = typist.type(line) and typist.next_screen()
        # Filler lines are typed a few ahead of their screens, no more than
        # are typed anyway after the first refused one, so that the program
        # need not wait for each line. Far more lines than memory holds at
        # any size of the sweep.
        row, waiting, most = 0, 0, 100 * mib
        while screen and TOO_LARGE not in message_lines(screen):
            while waiting < REFUSED_FILLER_LINES and row < most:
                typist.type(filling.line(row))
                row, waiting = row + 1, waiting + 1
            if not waiting:
                raise Failure(f"memory had not run out after {most} lines")
            screen, waiting = typist.next_screen(), waiting - 1
        rest = [filling.line(number) for number in range(row, row + REFUSED_FILLER_LINES - waiting)]
        filler = typist.typed[len(filling.first):] + rest
        typed = [*filling.first, *filler, *filling.shown, *(line for line, _ in tail), "q"]
        out, status, err = typist.finish(typed[len(typist.typed):])
    finally:
        if typist.process.poll() is None:
            typist.process.kill()
            typist.process.wait()

    # The first screen and one for each line but q, each followed by a prompt.
    *drawn, last = screens(out)
    ending = f"status {status}, standard error {err.removeprefix(DEFAULT_SETTINGS)!r}"
    # While the filler lines fill memory, a screen may be refused, naming itself.
    filler_screens = range(len(filling.first) + 1, len(filling.first) + len(filler) + 1)
    for index, (line, screen) in enumerate(zip(["(start)", *typed], drawn)):
        refused = index in filler_screens and screen == SCREEN_REFUSED
        expect(refused or screen_kind(screen) is not None,
               f"the screen after {line[:40]!r} not drawn whole: {screen[-6:]}; {ending}")
    expect(len(drawn) == len(typed), f"the session ended at {typed[len(drawn) - 1][:40]!r} (line {len(drawn)} of "
           f"{len(typed)}) after {last[-6:]}; {ending}")
    expect_equal((status, err, last), (0, DEFAULT_SETTINGS, [""]), "the end after q")

    for line, screen in zip(filling.first, drawn[1:]):
        expect_equal(message_lines(screen)[1], READY, f"message after {line[:40]!r}")
    full = check_filling(filling, filler, drawn[len(filling.first):len(filling.first) + len(filler) + 1])
    after = drawn[len(filling.first) + len(filler) + 1:]
    check_after_memory_ran_out(program, directory, filling, mib, fresh, full, after)


def check_filling(filling, filler, drawn):
    """The screens before and after each filler line: every entry kept, and
    every line either taken whole or refused for want of memory, whole or at
    a word under that word's own title. The depth at the end."""
    titles = {PUSH_TITLE, LINE_TITLE, filling.builder}
    # The entries the lines whose screens were refused may have added, seen
    # only on the next screen drawn.
    earlier, unseen = stack_depth_shown(drawn[0]), 0
    for number, (line, screen) in enumerate(zip(filler, drawn[1:])):
        if screen == SCREEN_REFUSED:
            unseen += max(filling.entries, len(line.split()))
            continue
        title, state = message_lines(screen)
        later = stack_depth_shown(screen)
        added, most_unseen, earlier, unseen = later - earlier, unseen, later, 0
        # Each line is judged by its own screen alone, whatever the line before
        # did. A line is refused whole, running no word, when the room made for
        # it (the undo history's steps, the pool's empty chunks, the heap's
        # free top and its small free pieces merged) still leaves no place for
        # its words or for the memory set aside for drawing. Drawing the next
        # screen gives that memory back and takes it again, and where it lands
        # among the heap's free pieces, like where the pool's mappings and the
        # heap lie, differs from run to run: so the next line may be refused
        # whole again, or run its words until one is refused under its own
        # title, or be taken whole once the history's memory came back.
        if state == READY:
            expect(filling.entries <= added <= filling.entries + most_unseen,
                   f"filler line {number} taken, {added} of its {filling.entries} entries added")
            continue
        expect(state == TOO_LARGE and title in titles, f"message after filler line {number}: {[title, state]}")
        # A word adds one entry at most; a builder refused leaves its arguments.
        expect(0 <= added <= len(line.split()) + most_unseen, f"filler line {number} refused, {added} entries added")
        if title == LINE_TITLE:
            expect(added <= most_unseen and history_shown(screen) in ("Init", "OFF"),
                   f"filler line {number} refused whole, {added} entries added, history {history_shown(screen)}")
    return earlier


def check_after_memory_ran_out(program, directory, filling, mib, fresh, full, drawn):
    """What a user does once memory ran out, the screen after each line;
    `fresh`: the lines after reset and what a fresh session made of each."""
    # Each line typed after memory ran out is checked on its own; the first fault of each is told.
    faults = {}

    def check(line, condition, fault):
        if not condition and line not in faults:
            faults[line] = fault

    for line, screen in zip(filling.shown, drawn):
        # The string in the row of register A, cut to the width of the screen.
        register_a = [row for row in screen if re.match(r"\s+RA: String\s+: 0123456789", row) and len(row) <= 79]
        check(line, TOO_LARGE not in message_lines(screen), f"refused ({message_lines(screen)[0].strip()})")
        check(line, register_a, f"register A shown as {[row for row in screen if 'RA:' in row]}")
    lines_after_reset = [line for line, _, _ in fresh]
    tail = after_memory_ran_out(lines_after_reset)
    drawn = drawn[len(filling.shown):]
    # The lines after reset are taken as far as a fresh session takes them (below).
    for (line, kind), screen in zip(tail, drawn):
        check(line, screen_kind(screen) == kind, f"a {screen_kind(screen)} screen")
        if kind == "calculator" and line not in lines_after_reset:
            check(line, TOO_LARGE not in message_lines(screen), f"refused ({message_lines(screen)[0].strip()})")
    shown = dict(zip((line for line, _ in tail), drawn))
    depth = {line: stack_depth_shown(screen) for line, screen in shown.items() if screen_kind(screen) == "calculator"}
    check("json", depth.get("json") == full, f"{depth.get('json')} entries shown, {full} when memory ran out")

    # json: the stack and the registers as they stood, as the register view listed them.
    names = [name for name in sorted(os.listdir(directory)) if JSON_FILE_NAME.fullmatch(name)]
    check("json", len(names) == 1, f"files written: {names}")
    if len(names) == 1:
        check("json", message_lines(shown["json"])[1] == f" out: {names[0]}", f"message {message_lines(shown['json'])}")
        with open(os.path.join(directory, names[0]), encoding="utf-8") as file:
            document = parse_document(file.read())
        stack, registers = entries(document["stack"]), entries(document["register"])
        listed = listed_entries(shown["view"], " STACK VIEW ")
        check("json", len(stack) == full, f"{len(stack)} entries in the file, {full} on the stack")
        check("json", listed and stack[-len(listed):] == listed,
              f"the top of the stack {stack[-2:]} in the file, {listed[-2:]} in the register view")
        bottom = stack[:len(filling.bottom)]
        check("json", bottom == filling.bottom,
              f"the bottom of the stack in the file: {[(kind, text[:40]) for kind, text in bottom]}")
        if "reg" in filling.shown:
            check("json", registers[0] == ("String", LONG_STRING), "the string in register A")
            check("view", listed_entries(shown["view"], " REGISTERS VIEW ")[:1] == [("String", LONG_STRING)],
                  "the string in register A not listed whole")

    # Room made by clear is room for new work, which undo takes back.
    for line, expected in (("clear", 0), (TEN_KB_LINE, 1), ("1 2 +", 2), ("undo", 1), ("y", 0)):
        check(line, depth.get(line) == expected, f"depth {depth.get(line)}")
    if "1 2 +" in depth:
        check("1 2 +", x_row_value(shown["1 2 +"]) == "3", f"X {x_row_value(shown['1 2 +'])!r}")
    if "y" in depth:
        check("y", history_shown(shown["y"]) in ("Init", "OFF"), f"history {history_shown(shown['y'])}")
    # After reset, each line that a fresh session at this size of memory takes
    # (from AFTER_RESET_SMALLEST_MIB, see there).
    for line, taken, expected in fresh:
        if taken and mib >= AFTER_RESET_SMALLEST_MIB:
            message = message_lines(shown[line])
            check(line, TOO_LARGE not in message, f"refused ({message[0].strip()})")
            check(line, depth.get(line) == expected, f"depth {depth.get(line)}, {expected} in a fresh session")
    if filling.batch_line is not None:
        batch = batch_faults(program, directory, filling, mib)
        check("batch", not batch, "; ".join(batch))
    expect(not faults, "; ".join(f"{line_named(line)}: {fault}" for line, fault in faults.items()))


def line_named(line):
    """A line as a message names it: a long one by its length."""
    return line if len(line) <= 40 else f"a line of {len(line):,} bytes"


def fresh_session(program, directory, mib, lines):
    """Whether a session started afresh at this size of memory takes each line
    in turn, and the depth of its stack after it."""
    directory = tempfile.mkdtemp(dir=directory)
    completed = subprocess.run(program.command(["-d"], memory_mib=mib), cwd=directory, env=dict(os.environ, TZ="UTC"),
                               input="".join(line + "\n" for line in [*lines, "q"]).encode(), stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, timeout=END_WAIT_SECONDS)
    drawn = screens(completed.stdout.decode("utf-8", "replace"))[1:-1]
    expect(len(drawn) == len(lines) and all(screen_kind(screen) == "calculator" for screen in drawn),
           f"a fresh session at {mib} MiB ended after {len(drawn)} of {len(lines)} lines")
    # Memory of this size holds them: else the check after reset would check nothing.
    taken = [(TOO_LARGE not in message_lines(screen), stack_depth_shown(screen)) for screen in drawn]
    expect(mib < 10 or all(line_taken for line_taken, _ in taken), f"a fresh session at {mib} MiB refuses {taken}")
    return taken


def batch_faults(program, directory, filling, mib):
    """The stack of the filling filled to exhaustion in batch runs, with the
    document printed (-dj) and written to a file (-j): what went wrong."""
    # Twice the lines memory holds at any size of the sweep.
    lines = [*filling.first, *(filling.batch_line(row) for row in range(30 * mib))]
    runs = {}
    for options in ("-dj", "-j"):
        place = os.path.join(directory, options)
        os.mkdir(place)
        runs[options] = subprocess.run(program.command([options, "--", *lines], memory_mib=mib), cwd=place,
                                       env=dict(os.environ, TZ="UTC"), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, timeout=END_WAIT_SECONDS)
    printed, written = runs["-dj"], runs["-j"]
    if (printed.returncode, printed.stdout) != (0, b"json\n") or not printed.stderr.startswith(b"\n"):
        return [f"batch -dj: status {printed.returncode}, {printed.stderr[-80:]!r}"]
    try:
        faults = batch_stack_faults("-dj", filling, lines, printed.stderr.decode("utf-8"))
    except (Failure, ValueError) as error:
        return [f"batch -dj: the document {error}, ending {printed.stderr[-80:]!r}"]
    names = os.listdir(os.path.join(directory, "-j"))
    if written.returncode != 0 or len(names) != 1 or written.stderr != f"\nJSON OUTPUT\nout: {names[0]}\n".encode():
        return [*faults, f"batch -j: status {written.returncode}, files {names}, {written.stderr[-80:]!r}"]
    with open(os.path.join(directory, "-j", names[0]), encoding="utf-8") as file:
        text = file.read()
    try:
        return [*faults, *batch_stack_faults("-j", filling, lines, text)]
    except (Failure, ValueError) as error:
        return [*faults, f"batch -j: the file {error}, ending {text[-80:]!r}"]


def batch_stack_faults(options, filling, lines, document):
    """What is wrong with the stack a batch run of the lines left in its document."""
    # How far the lines get once memory ran out, and so the stack at the end,
    # depends on where the pool's mappings and the heap lie, which differs
    # from run to run: two runs of the same lines need not end alike. Each
    # holds the bottom, then only what the lines make.
    stack, faults = stack_in(document), []
    if stack[:len(filling.bottom)] != filling.bottom:
        faults.append(f"batch {options}: the bottom of the stack {[(kind, text[:40]) for kind, text in stack[:2]]}")
    if len(stack) >= len(lines) * 20:
        faults.append(f"batch {options}: memory did not run out, {len(stack)} entries")
    strangers = [entry for entry in stack[len(filling.bottom):] if entry not in filling.batch_entries]
    if strangers:
        faults.append(f"batch {options}: entries no line makes {[(kind, text[:40]) for kind, text in strangers[:2]]}")
    return faults


def sweep_run(program, directory, number, filling_index, mib, fresh):
    """One point of the sweep, in a directory of its own: None, or what went wrong."""
    filling = FILLINGS[filling_index]
    place = os.path.join(directory, str(number))
    os.mkdir(place)
    try:
        sweep_point(program, place, filling, mib, fresh)
        return None
    except Exception as error:  # every point reports what went wrong, the others still run
        return f"{filling.name} at {mib} MiB: {error if isinstance(error, Failure) else repr(error)}"
    finally:
        shutil.rmtree(place, ignore_errors=True)


@case("memory")
def a_stack_that_fills_memory_of_any_size_loses_nothing_and_the_session_goes_on(program, directory):
    # Each kind of entry at each size of memory, so that memory runs out at
    # every step of a line and of a screen. The runs are independent: they run
    # side by side, as many as there are processors to run them, each in a
    # process of its own, since checking a run's screens and its file is the
    # interpreter's work, which threads would take turns at.
    sizes = list(range(32, 65, 4) if program.emulator else range(6, 25, 2))
    points = [(index, mib) for index, filling in enumerate(FILLINGS) for mib in filling.sizes(sizes)]
    points.sort(key=lambda point: -point[1])  # the longest first
    workers = len(os.sched_getaffinity(0))
    # What a fresh session at each size makes of the lines typed after reset, once for all kinds.
    with concurrent.futures.ThreadPoolExecutor(workers) as threads:
        fresh = dict(zip(sizes, threads.map(lambda mib: after_reset_in_a_fresh_session(program, directory, mib), sizes)))
    with concurrent.futures.ProcessPoolExecutor(workers, mp_context=multiprocessing.get_context("fork")) as pool:
        runs = pool.map(sweep_run, itertools.repeat(program), itertools.repeat(directory), range(len(points)),
                        *zip(*points), (fresh[mib] for _, mib in points))
        failures = [failure for failure in runs if failure]
    expect(not failures, f"{len(failures)} of {len(points)} runs failed:\n  " + "\n  ".join(failures))


# --- a real terminal


def tmux(socket, *arguments, check=True):
    return subprocess.run(["tmux", "-S", socket, *arguments], check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=TIMEOUT_SECONDS)


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}")


@case("terminal")
def terminal_screen_is_cleared_without_stray_text(program, directory):
    # A tmux server of the case's own, whose socket goes with the directory.
    socket = os.path.join(directory, "tmux.socket")
    command = " ".join(f"'{part}'" for part in program.command([]))
    tmux(socket, "new-session", "-d", "-s", "tarvik", "-x", "80", "-y", "24", "-c", directory,
         "-e", "TZ=UTC", command)
    try:
        def pane():
            return tmux(socket, "capture-pane", "-p", "-t", "tarvik").stdout

        def prompt_alone():
            lines = [line.rstrip() for line in pane().split("\n") if line.strip()]
            return bool(lines) and lines[-1] == ">" and not any("1 2 +" in line for line in lines)

        wait_for(lambda: pane().rstrip().endswith(">"), "the first prompt")
        tmux(socket, "send-keys", "-t", "tarvik", "1 2 +", "Enter")
        wait_for(prompt_alone, "the screen redrawn after the line")
        text = pane()
        expect(re.search(r"^\s*X: Integer\s*:\s*3$", text, re.MULTILINE), f"3 in the X row:\n{text}")
        for stray in ("\x1b", "[H", "[2J"):
            expect(stray not in text, f"stray {stray!r} in the terminal:\n{text}")
        tmux(socket, "send-keys", "-t", "tarvik", "exit", "Enter")
        wait_for(lambda: tmux(socket, "has-session", "-t", "tarvik", check=False).returncode != 0,
                 "the program to end")
    finally:
        tmux(socket, "kill-server", check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--group", choices=sorted({group for group, _ in CASES}))
    options = parser.parse_args()
    program = Program(options.program, options.emulator)

    failed = []
    for group, function in CASES:
        if options.group and group != options.group:
            continue
        directory = tempfile.mkdtemp(prefix="tarvik-e2e-")
        try:
            function(program, directory)
            print(f"PASS {group}/{function.__name__}")
        except Exception as error:  # every failure of a case is reported, the others still run
            failed.append(function.__name__)
            print(f"FAIL {group}/{function.__name__}: {error}")
            if not isinstance(error, Failure):
                traceback.print_exc()
        finally:
            shutil.rmtree(directory, ignore_errors=True)
    print(f"{len(failed)} failed" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
