"""What the codec cross-check scripts share: running a command, reading PNM and PAM pixels, and
collecting failures."""
import subprocess


def run(*args, check=True):
    """Runs a command; with check, a failure raises with its error output."""
    result = subprocess.run(args, capture_output=True)
    if check and result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result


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
