#!/usr/bin/env python3
"""The game as a process: signals end it as `quit` does (progress written, status 128 + the signal), a
script that is a folder is refused, a data folder that cannot be used or is already taken is said once
and the game still plays.

usage: game_process.py GAME WORK_DIR
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

GAME, WORK = sys.argv[1], sys.argv[2]
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED: " + what)


def game(data, *extra, stdin=subprocess.PIPE):
    return subprocess.Popen([GAME, "--headless", "--seed", "1", "--data-dir", data, *extra], stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)


def answer(p):
    while True:
        line = p.stdout.readline()
        if not line or not line.startswith(b"log "):
            return line.strip()


def stored(data):
    with open(os.path.join(data, "settings.json")) as f:
        return json.load(f)


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

# Each signal, both while the game waits for the next command and while a long command runs its frames.
for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    for busy in (False, True):
        name = "%s%s" % (sig.name, " during a wait" if busy else " between commands")
        data = os.path.join(WORK, "%s-%d" % (sig.name, busy))
        p = game(data, "--exec", "-")
        p.stdin.write(b"pref set Bullets int 7\n")
        expect(answer(p) == b"ok", name + ": the set answers ok")
        if busy:
            p.stdin.write(b"wait 1000\n")
            time.sleep(0.5)
        started = time.time()
        p.send_signal(sig)
        try:
            out, err = p.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            out, err = p.communicate()
        expect(p.returncode == 128 + sig, "%s: status %s, not %d" % (name, p.returncode, 128 + sig))
        expect(time.time() - started < 10, name + ": the game quit promptly")
        expect(b"Stopped by " + sig.name.encode() in err, name + ": the log says why it stopped")
        expect(os.path.exists(os.path.join(data, "settings.json")) and stored(data)["int"].get("Bullets") == 7,
               name + ": the progress was written")

# Killed while in the background, as a phone ends a backgrounded app: what was done before it went there is
# on disk, though the store's once-a-second writer had not come round yet.
data = os.path.join(WORK, "background")
p = game(data, "--exec", "-")
for line in (b"load Main", b"press StartCanvas/StartButton", b"pref set TotalCash float 4321",
             b"pref set Bullets int 17", b"app background"):
    p.stdin.write(line + b"\n")
    expect(answer(p).startswith(b"ok"), "in the background: " + line.decode() + " answers ok")
p.kill()
p.communicate(timeout=30)
saved = stored(data) if os.path.exists(os.path.join(data, "settings.json")) else {}
expect(saved.get("float", {}).get("TotalCash") == 4321 and saved.get("int", {}).get("Bullets") == 17,
       "killed in the background: the progress was on disk (%r)" % saved)

# A script that is a folder runs nothing, and says so.
p = game(os.path.join(WORK, "folder"), "--exec", WORK, stdin=subprocess.DEVNULL)
out, err = p.communicate(timeout=60)
expect(p.returncode == 2 and b"is a folder" in err, "--exec of a folder: status %s, %r" % (p.returncode, err[-200:]))

# A data folder that is a file: said once, and the game plays on with its progress in memory.
plain = os.path.join(WORK, "plain-file")
with open(plain, "w") as f:
    f.write("x")
p = game(plain, "--exec", "-")
p.stdin.write(b"pref set Bullets int 3\nexpect pref get Bullets int == 3\nquit\n")
out, err = p.communicate(timeout=60)
expect(p.returncode == 0, "a data folder that is a file: status %s" % p.returncode)
expect(err.count(b"cannot be used") == 1, "a data folder that is a file is said once: %r" % err[-300:])

# Two games on one data folder: the second says so, plays, and leaves the first one's progress alone.
data = os.path.join(WORK, "shared")
first = game(data, "--exec", "-")
first.stdin.write(b"pref set Bullets int 5\npref flush\n")
expect(answer(first) == b"ok" and answer(first) == b"ok", "the first game saves")
second = game(data, "--exec", "-")
second.stdin.write(b"expect pref get Bullets int == 5\npref set Bullets int 99\npref flush\nquit\n")
out, err = second.communicate(timeout=60)
expect(err.count(b"Another Harbor City is running on the data folder") == 1,
       "the second game says the folder is taken: %r" % err[-300:])
answers = [l for l in out.split(b"\n") if l and not l.startswith(b"log ")]
expect(len(answers) == 4 and answers[2].startswith(b"error"), "the second game's pref flush answers an error: %r" % out)
expect(stored(data)["int"]["Bullets"] == 5, "the second game did not write the first one's file")
first.stdin.write(b"quit\n")
first.communicate(timeout=60)
expect(first.returncode == 0, "the first game quits cleanly")

if failures:
    print("%d checks failed" % len(failures))
    sys.exit(1)
shutil.rmtree(WORK, ignore_errors=True)
print("all checks held")
