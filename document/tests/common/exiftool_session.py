"""One exiftool process that stays open for a script's many small reads: exiftool's start costs
more than most of the reads."""
import os
import subprocess


class ExifTool:
    """One exiftool process answering command after command (-stay_open): each answer holds the
    bytes a run of its own prints, and a failing command raises as such a run's exit status would."""

    def __init__(self):
        self.process = subprocess.Popen(["exiftool", "-stay_open", "True", "-@", "-"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.count = 0

    def __call__(self, args, path=None):
        """The output of `exiftool ARGS [PATH]`; raises where that run would exit with an error."""
        args = args + ([path] if path is not None else [])
        self.count += 1
        words = args + ["-echo3", "=status ${status}=", "-execute%d" % self.count]
        self.process.stdin.write(("\n".join(words) + "\n").encode())
        self.process.stdin.flush()
        ready, out = b"{ready%d}\n" % self.count, b""
        while not out.endswith(ready):
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise RuntimeError("exiftool stopped during %s" % " ".join(args))
            out += chunk
        out = out[:-len(ready)]
        at = out.rfind(b"=status ")
        if at < 0 or out[at:] != b"=status 0=\n":
            raise RuntimeError("exiftool %s failed: %r" % (" ".join(args), out[at:]))
        return out[:at]

    def close(self):
        self.process.stdin.write(b"-stay_open\nFalse\n")
        self.process.stdin.close()
        self.process.wait(timeout=60)
