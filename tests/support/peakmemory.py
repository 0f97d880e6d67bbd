"""A program's own peak resident set, for the test scripts that bound the memory a command takes.

The kernel's high-water mark of the program's memory (VmHWM), as last read while it ran: the
rusage figure of a child of Python would start from Python's own pages, which a forked child
holds until it runs the program."""
import subprocess
import tempfile
import time


def run_measured(args, env=None):
    """Runs args; its exit status, its peak resident set in kB and what it wrote to stderr."""
    with tempfile.TemporaryFile() as errors:
        child = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        peak = 0
        while child.poll() is None:
            try:
                with open(f"/proc/{child.pid}/status") as f:
                    peak = max([peak] + [int(line.split()[1]) for line in f if line.startswith("VmHWM:")])
            except (OSError, ValueError):
                pass
            time.sleep(0.002)
        errors.seek(0)
        return child.returncode, peak, errors.read().decode(errors="replace")
