"""Builds one driver of the measuring tools (tools/drivers) on this checkout's
engine or on another's, for x86-64 or for 32-bit x86 run under qemu-i386."""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
X86_FLAGS = "-m32 -msse2 -mfpmath=sse"


def build_driver(driver, root=None, x86=False):
    """The command that runs the driver, built into build/drivers[-other][-x86]."""
    name = "drivers" + ("-other" if root is not None else "") + ("-x86" if x86 else "")
    build = os.path.join(HERE, "..", "build", name)
    args = ["cmake", "-S", os.path.join(HERE, "drivers"), "-B", build, "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"]
    if root is not None:
        args.append("-DTARVIK_ROOT=" + os.path.abspath(root))
    if x86:
        args += ["-DCMAKE_CXX_FLAGS=" + X86_FLAGS, "-DCMAKE_EXE_LINKER_FLAGS=-m32"]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--", "-j4", driver], check=True, stdout=subprocess.DEVNULL)
    path = os.path.join(build, driver)
    return ["qemu-i386", path] if x86 else [path]
