"""What the codec cross-check scripts share: running a command, reading PNM and PAM pixels, and
collecting failures."""
import subprocess


def run(*args, check=True):
    """Runs a command; with check, a failure raises with its error output."""
    result = subprocess.run(args, capture_output=True)
    if check and result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result


def sanitizer_reported(text):
    """Whether a program's messages hold a report of AddressSanitizer, LeakSanitizer or UBSan."""
    return "Sanitizer" in text or "runtime error" in text


def run_pairs(qvtool, command, pairs):
    """`qvtool COMMAND IN OUT IN OUT ...` over all (IN, OUT) pairs in one process: each qvtool start
    under the sanitizers costs a third of a second. Answers one result per pair, as a run of that
    pair alone would: when the run over all fails or reports anything, each pair runs again alone,
    so a failure names its own file with its own message."""
    if not pairs:
        return []
    together = run(qvtool, command, *[word for pair in pairs for word in pair], check=False)
    report = together.stderr.decode(errors="replace")
    if together.returncode == 0 and not sanitizer_reported(report):
        return [subprocess.CompletedProcess([qvtool, command, *pair], 0, b"", b"") for pair in pairs]
    return [run(qvtool, command, *pair, check=False) for pair in pairs]


def pixels(path):
    """(channels, maxval, samples) of a PAM, PPM or PGM file; comment lines are skipped."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"P7"):
        end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
        header = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2] if not line.startswith(b"#"))
        return int(header[b"DEPTH"]), int(header[b"MAXVAL"]), data[end:]
    fields, i = [], 2
    while len(fields) < 3:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(int(data[i:j]))
        i = j
    return (3 if data[:2] == b"P6" else 1), fields[2], data[i + 1:]


def refused(qvtool, path, out, code):
    """None when qvtool refuses to decode the file with the code, else what happened."""
    result = run(qvtool, "decode", path, out, check=False)
    text = result.stderr.decode()
    if result.returncode == 0 or str(code) not in text:
        return "expected refusal %d, got rc %d %s" % (code, result.returncode, text.strip())
    return None


def refused_all(qvtool, jobs):
    """refused() of each (path, out, code) job, from one qvtool run over all of them: each file must
    be named in a refusal that holds its code. When one is not, or the run reports anything else,
    each file is tried alone, so that the answer is what its own run gives."""
    if not jobs:
        return []
    together = run(qvtool, "decode", *[word for path, out, _ in jobs for word in (path, out)], check=False)
    lines = together.stderr.decode(errors="replace").splitlines()
    report = "\n".join(lines)
    if not sanitizer_reported(report) and all(
            any(("cannot read %s: " % path) in line and str(code) in line for line in lines) for path, _, code in jobs):
        return [None] * len(jobs)
    return [refused(qvtool, path, out, code) for path, out, code in jobs]

