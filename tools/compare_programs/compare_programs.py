#!/usr/bin/python3
"""Compares two checkouts' engines bit for bit on random matrices, folds and
complex arithmetic.

Builds the accuracy driver (tools/drivers) on each checkout's engine, draws
the same operands for both (seeded), and reports every line whose results
differ, as hex doubles or refusal codes. The draws cover every kind of entry
(Integer, Rational, Floating across the whole double range and into the
subnormal range, Complex with parts of mixed kinds and exact zero parts),
matrices of orders 1 to 8 (general, triangular, with rows scaled 1e+-150,
singular, Vandermonde-like) under det, inv and the matrix product, the folds
over the stack (sum, prod, avr, gavr, havr) and the complex arithmetic.

    tools/compare_programs/compare_programs.py --before CHECKOUT --after CHECKOUT
        [--matrices N] [--folds N] [--seed S] [--show K]

Exits with 1 when any result differs.
"""

import argparse
import fcntl
import hashlib
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVERS = os.path.join(HERE, "..", "drivers")


def driver_for(root):
    """Builds the accuracy driver on ROOT's engine, in a build folder of that
    checkout's own, so that runs on other checkouts never share one."""
    root = os.path.abspath(root)
    key = hashlib.sha1(root.encode()).hexdigest()[:10]
    build = os.path.join(HERE, "..", "..", "build", "compare-" + key)
    os.makedirs(build, exist_ok=True)
    with open(os.path.join(build, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        subprocess.run(["cmake", "-S", DRIVERS, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG", "-DTARVIK_ROOT=" + root],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "--", "-j3", "accuracy_driver"], check=True,
                       stdout=subprocess.DEVNULL)
    return os.path.join(build, "accuracy_driver")


def floating(rng, low=-12, high=12):
    value = rng.uniform(1, 10) * 10.0 ** rng.randint(low, high)
    return -value if rng.random() < 0.5 else value


def subnormal(rng):
    return rng.choice([-1, 1]) * rng.randint(1, 2 ** 40) * 2.0 ** -1074


def real_operand(rng, style):
    """One real entry: Integer, Rational, Floating or an exact zero."""
    pick = rng.random()
    if pick < 0.08:
        return rng.choice(["i:0", "f:0x0p+0"])
    if style == "exact" or pick < 0.25:
        return "i:%d" % rng.randint(-20, 20)
    if pick < 0.40:
        return "r:%d/%d" % (rng.randint(-50, 50), rng.randint(1, 60))
    if style == "wide":
        if rng.random() < 0.1:
            return "f:" + subnormal(rng).hex()
        return "f:" + floating(rng, -300, 300).hex()
    if style == "huge":
        return "f:" + floating(rng, 290, 307).hex()
    return "f:" + floating(rng).hex()


def operand(rng, style, complex_share):
    if rng.random() < complex_share:
        return "c:%s;%s" % (real_operand(rng, style), real_operand(rng, style))
    return real_operand(rng, style)


def scaled(entry, power):
    """A Floating entry times 10^power; other kinds stay."""
    if entry.startswith("f:"):
        value = float.fromhex(entry[2:]) * 10.0 ** power
        return "f:" + value.hex()
    if entry.startswith("c:"):
        re, im = entry[2:].split(";")
        return "c:%s;%s" % (scaled(re, power), scaled(im, power))
    return entry


def matrix_rows(rng):
    n = rng.randint(1, 8)
    shape = rng.choice(["general", "general", "upper", "lower", "rows", "singular", "vandermonde"])
    style = rng.choice(["exact", "normal", "normal", "wide", "huge"])
    complex_share = rng.choice([0.0, 0.0, 0.3, 1.0])
    if shape == "vandermonde":
        nodes = [floating(rng, -6, 6) for _ in range(n)]
        return [["f:" + (node ** k).hex() for k in range(n)] for node in nodes]
    rows = [[operand(rng, style, complex_share) for _ in range(n)] for _ in range(n)]
    if shape in ("upper", "lower"):
        for i in range(n):
            for j in range(n):
                if (j < i if shape == "upper" else j > i):
                    rows[i][j] = "i:0"
    if shape in ("rows", "upper", "lower") and style != "exact":
        rows = [[scaled(entry, rng.choice([-150, 0, 150])) for entry in row] for row in rows]
    if shape == "singular" and n > 1:
        rows[rng.randrange(n)] = list(rows[rng.randrange(n)])
    return rows


def matrix_text(rows):
    return "m:" + "|".join(",".join(row) for row in rows)


def matrix_lines(rng, count):
    for _ in range(count):
        rows = matrix_rows(rng)
        text = matrix_text(rows)
        yield "det " + text
        yield "inv " + text
        if rng.random() < 0.25:
            n = len(rows)
            other = [[operand(rng, "normal", 0.3) for _ in range(n)] for _ in range(n)]
            yield "* %s %s" % (text, matrix_text(other))


def fold_lines(rng, count):
    for _ in range(count):
        style = rng.choice(["exact", "normal", "wide", "huge"])
        complex_share = rng.choice([0.0, 0.3, 1.0])
        entries = [operand(rng, style, complex_share) for _ in range(rng.randint(2, 12))]
        yield "%s %s" % (rng.choice(["sum", "prod", "avr", "gavr", "havr"]), " ".join(entries))
        pair = [operand(rng, style, 0.8) for _ in range(2)]
        yield "%s %s" % (rng.choice(["*", "/", "+", "-"]), " ".join(pair))
        yield "%s %s" % (rng.choice(["inv", "sq", "nsq", "norm"]), pair[0])


def results(driver, lines):
    run = subprocess.run([driver], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True,
                         timeout=1800)
    return [line.split("\t")[0] for line in run.stdout.splitlines()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--before", required=True, help="checkout whose engine is the reference")
    parser.add_argument("--after", required=True, help="checkout whose engine is compared")
    parser.add_argument("--matrices", type=int, default=1600)
    parser.add_argument("--folds", type=int, default=1600)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--show", type=int, default=20, help="differences printed at most")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    lines = list(matrix_lines(rng, args.matrices)) + list(fold_lines(rng, args.folds))
    before = results(driver_for(args.before), lines)
    after = results(driver_for(args.after), lines)
    differing = [i for i, (b, a) in enumerate(zip(before, after)) if b != a]
    for i in differing[:args.show]:
        print("%s\n  before %s\n  after  %s" % (lines[i], before[i], after[i]))
    print("%d lines compared, %d differ" % (len(lines), len(differing)))
    return 1 if differing or len(before) != len(after) else 0


if __name__ == "__main__":
    sys.exit(main())
