#!/usr/bin/python3
# The settings commands in one process each, as a person runs them from the command line: one raw's
# settings kept as a preset and applied to two others (undone, redone), its exposure pasted onto
# them (undone, redone), a reset of the develop part, a quarter turn undone, and a user snapshot made and
# applied; every step's lines read back from the catalogue and the settings records.
# usage: settings_cmd.py HMDOC QVCATALOG SOURCE_DIR
import json, os, subprocess, sys, tempfile

hmdoc, qvcatalog, src = sys.argv[1:4]
work = tempfile.mkdtemp()
env = dict(os.environ, ZELK_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
os.makedirs(env["ZELK_HOME"], mode=0o700)
photos = [os.path.join(work, "p%d.dng" % i) for i in (1, 2, 3)]
for p in photos:
    subprocess.run(["/usr/bin/python3", os.path.join(src, "tests/fixtures/dnggen.py"), "cfa", p, "--size", "600x400"],
                   check=True, stdout=subprocess.DEVNULL)
subprocess.run([qvcatalog, "add", work], check=True, env=env, stdout=subprocess.DEVNULL)
subprocess.run([hmdoc, "edit-session", photos[0], "--set", "ToneEnhancerExposure=0.8", "--leave"], check=True, env=env,
               stdout=subprocess.DEVNULL)


def run(*words, status=0):
    done = subprocess.run([hmdoc, "settings-cmd", *words], env=env, capture_output=True, text=True)
    assert done.returncode == status, (words, done.returncode, done.stderr)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    lines = [line for line in lines if "path" in line]
    return {(line["step"], os.path.basename(line["path"])): line for line in lines}


def exposure(line):
    return None if line["settings"] is None else line["settings"].get("ToneEnhancerExposure")


got = run("preset", "--from", photos[0], photos[1], photos[2], "--then-undo", "--then-redo", "--then-undo")
for name in ("p2.dng", "p3.dng"):
    assert exposure(got[("do", name)]) == 0.8, got
    assert got[("undo", name)]["settings"] is None, got  # photos that had none have none again
    assert exposure(got[("redo", name)]) == 0.8, got
run("preset", photos[1], status=1)  # no --from and no settings file: no preset
# A settings file (the first raw's record as a file) kept as the preset and applied.
import sqlite3
db = next(os.path.join(d, f) for d, _, fs in os.walk(env["ZELK_HOME"]) for f in fs if f == "Settings.db")
with sqlite3.connect(db) as con:
    data = con.execute("SELECT data FROM photo_settings WHERE usage = 1 LIMIT 1").fetchone()[0]
settings_file = os.path.join(work, "look.plist")
with open(settings_file, "wb") as out:
    out.write(data)
got = run("preset", settings_file, photos[1], "--then-undo")
assert exposure(got[("do", "p2.dng")]) == 0.8 and got[("undo", "p2.dng")]["settings"] is None, got
run("preset", os.path.join(work, "none.plist"), photos[1], status=1)
# Inserted, the preset brings its effects alone: the first raw's exposure does not come over,
# the photo gets a record of its own, and the last undo leaves it without one again.
got = run("preset", "--insert", "--from", photos[0], photos[1], "--then-undo", "--then-redo", "--then-undo")
assert [got[(step, "p2.dng")]["settings"] for step in ("do", "redo", "undo")] == [{}, {}, None], got
print("preset-undo-redo-ok")

got = run("paste", "--from", photos[0], photos[1], photos[2], "--then-undo", "--then-redo")
for name in ("p2.dng", "p3.dng"):
    assert exposure(got[("do", name)]) == 0.8, got
    assert got[("undo", name)]["settings"] is None, got
    assert exposure(got[("redo", name)]) == 0.8, got
print("paste-undo-redo-ok")

# A paste onto photos the catalogue does not hold yet (outside the catalogued folder): each is
# catalogued first and stores the pasted settings, as the edit session then reads them back.
outside = os.path.join(work, "outside")
os.makedirs(outside)
fresh = [os.path.join(outside, "n%d.dng" % i) for i in (1, 2)]
for p in fresh:
    subprocess.run(["/usr/bin/python3", os.path.join(src, "tests/fixtures/dnggen.py"), "cfa", p, "--size", "600x400"],
                   check=True, stdout=subprocess.DEVNULL)
got = run("paste", "--from", photos[0], *fresh)
for p in fresh:
    assert exposure(got[("do", os.path.basename(p))]) == 0.8, got
    done = subprocess.run([hmdoc, "edit-session", p, "--print-settings"], env=env, capture_output=True, text=True)
    assert done.returncode == 0, (p, done.returncode, done.stderr)
    assert json.loads(done.stdout.splitlines()[-1]).get("ToneEnhancerExposure") == 0.8, done.stdout
print("paste-uncatalogued-ok")


got = run("paste", "--from", photos[0], "--parts", "effects", photos[2])
assert exposure(got[("do", "p3.dng")]) == 0.8, got  # the develop part pasted before stays
got = run("reset", "--part", "develop", photos[1], "--then-undo")
assert exposure(got[("do", "p2.dng")]) is None, got
assert exposure(got[("undo", "p2.dng")]) == 0.8, got
print("reset-ok")

got = run("rotate", "cw", photos[2], "--then-undo", "--then-redo", "--then-undo")
frames = [(got[(step, "p3.dng")]["orientation"], got[(step, "p3.dng")]["width"], got[(step, "p3.dng")]["height"])
          for step in ("do", "undo", "redo")]
assert frames == [(6, 400, 600), (1, 600, 400), (6, 400, 600)], frames
assert exposure(got[("do", "p3.dng")]) == 0.8, got
print("rotate-ok")

run("rotate", "sideways", photos[2], status=1)
run("sideways", photos[2], status=1)
# Under the progress window the passes leave the user-interface thread turning.
done = subprocess.run([hmdoc, "settings-cmd", "reset", "--part", "all", "--progress", photos[1], photos[2]], env=env,
                      capture_output=True, text=True, check=True)
summary = [json.loads(line) for line in done.stdout.splitlines() if "mainGapMs" in line]
assert len(summary) == 1 and summary[0]["result"] == 0, done.stdout
print("refusals-ok")

done = subprocess.run([hmdoc, "settings-cmd", "version", photos[0], "--then-undo", "--then-redo"], env=env,
                      capture_output=True, text=True, check=True)
steps = {s["step"]: s for s in (json.loads(line) for line in done.stdout.splitlines() if "versions" in line)}
made = steps["do"]["versions"]
assert [v["name"] for v in made] == ["p1v1.dng"], made
assert made[0]["settings"]["ToneEnhancerExposure"] == 0.8, made
assert steps["undo"]["versions"] == [], steps
assert [v["name"] for v in steps["redo"]["versions"]] == ["p1v1.dng"], steps
listed = subprocess.run([qvcatalog, "list", work], env=env, capture_output=True, text=True, check=True).stdout
names = [json.loads(line).get("name") for line in listed.splitlines() if line.startswith("{")]
assert "p1v1.dng" in names, listed
print("version-ok")

# A user snapshot of the first raw's settings, kept in its record after "Original", the photo as the
# edit session that first changed it opened it; applied after a reset, it brings the exposure back
# (undone, redone); a name the photo has no snapshot of changes nothing.
got = run("snapshot", "create", "Bright", photos[0], "--then-undo", "--then-redo")
assert [got[(step, "p1.dng")]["snapshots"] for step in ("do", "undo", "redo")] == [
    ["Original", "Bright"], ["Original"], ["Original", "Bright"]], got
assert exposure(got[("do", "p1.dng")]) == 0.8, got
run("reset", "--part", "develop", photos[0])
got = run("snapshot", "apply", "Bright", photos[0], "--then-undo", "--then-redo")
assert [exposure(got[(step, "p1.dng")]) for step in ("do", "undo", "redo")] == [0.8, None, 0.8], got
assert got[("redo", "p1.dng")]["snapshots"] == ["Original", "Bright"], got
# (the pass fails and is rolled back at once; the step reports the roll-back's result)
before = run("snapshot", "apply", "Missing", photos[0])
assert exposure(before[("do", "p1.dng")]) == 0.8 and before[("do", "p1.dng")]["snapshots"] == ["Original", "Bright"], before
run("snapshot", "create", " ", photos[0], status=1)
print("snapshot-ok")
