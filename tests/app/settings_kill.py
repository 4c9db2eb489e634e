#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it writes its stored settings, and checks what a
player would find at the next start: a settings file that parses, holding every change the game had
reported saved (`pref flush` answered ok), and nothing set aside as damaged. A reader watches the file
throughout: it must never see it torn (shorter than the progress it holds), which it would the moment the
game wrote the live file in place instead of through a temporary file.

usage: settings_kill.py GAME [--kills N] [--seed S] [--work DIR]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

PADS = 4
PAD = "harbor-" * 6000  # 42 kB each: each write of the file takes a while


def start(game, data, content):
    return subprocess.Popen(
        [game, "--headless", "--seed", "1", "--data-dir", data, "--content", content, "--scene", "Empty",
         "--exec", "-"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)


class Reader(threading.Thread):
    """Looks at the file's size as fast as it can; once the progress is on disk it never shrinks below it."""

    def __init__(self, path, least):
        super().__init__(daemon=True)
        self.path, self.least, self.stop, self.torn, self.looks = path, least, False, 0, 0

    def run(self):
        while not self.stop:
            try:
                size = os.stat(self.path).st_size
                self.looks += 1
                if size < self.least:
                    self.torn += 1
            except FileNotFoundError:
                self.torn += 1


def check(data, last_flushed):
    """What the next start finds: None when all is well, else what is wrong."""
    path = os.path.join(data, "settings.json")
    aside = [n for n in os.listdir(data) if ".corrupt-" in n or ".unread-" in n]
    if aside:
        return "the game set files aside: %s" % aside
    if last_flushed is None:
        return None if not os.path.exists(path) or parses(path) else "the file does not parse"
    if not os.path.exists(path):
        return "the file is gone"
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (ValueError, UnicodeDecodeError) as e:
        return "the file does not parse (%s, %d bytes)" % (e, os.path.getsize(path))
    counter = doc.get("int", {}).get("Counter")
    if counter is None or counter < last_flushed:
        return "the file is older than the last flush: Counter %s, flushed %d" % (counter, last_flushed)
    pads = doc.get("string", {})
    if any(pads.get("Pad%d" % k) != PAD for k in range(PADS)):
        return "the file lost part of the progress"
    return None


def parses(path):
    try:
        with open(path, encoding="utf-8") as f:
            json.load(f)
        return True
    except (ValueError, UnicodeDecodeError):
        return False


def one_run(game, data, content, rng, counter):
    """Starts the game, has it set and flush in a loop, kills it; returns (last flushed value, reader)."""
    path = os.path.join(data, "settings.json")
    least = PADS * len(PAD) if os.path.exists(path) else 0
    reader = Reader(path, least)
    if least:
        reader.start()
    p = start(game, data, content)
    last = [None]
    done = threading.Event()

    def answer():
        """The command's answer, past the log lines echoed before it; None once the game is gone."""
        while True:
            line = p.stdout.readline()
            if not line:
                return None
            if not line.startswith(b"log "):
                return line.strip()

    def drive():
        try:
            for k in range(PADS):
                p.stdin.write(b"pref set Pad%d string %s\n" % (k, PAD.encode()))
                if answer() is None:
                    return
            i = counter[0]
            while True:
                i += 1
                p.stdin.write(b"pref set Counter int %d\npref flush\n" % i)
                a, b = answer(), answer()
                if a is None or b is None:
                    return
                if a == b"ok" and b == b"ok":
                    last[0] = i
                    counter[0] = i
                    if not done.is_set():
                        done.set()
        except (BrokenPipeError, OSError, ValueError):
            return

    t = threading.Thread(target=drive, daemon=True)
    t.start()
    # One kill in five lands before the first flush (start-up, loading the file); the rest while it writes.
    if rng.random() < 0.2:
        time.sleep(rng.uniform(0.0, 0.3))
    else:
        done.wait(timeout=60)
        time.sleep(rng.uniform(0.0, 0.12))
    p.send_signal(signal.SIGKILL)
    p.wait()
    t.join(timeout=10)
    for s in (p.stdin, p.stdout):
        try:
            s.close()
        except OSError:
            pass
    reader.stop = True
    if reader.is_alive():
        reader.join()
    return last[0], reader


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", default=None)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = a.work or os.path.join("/tmp", "hc-kill-%d" % os.getpid())
    shutil.rmtree(work, ignore_errors=True)
    data, content = os.path.join(work, "data"), os.path.join(work, "content")
    os.makedirs(os.path.join(content, "scenes"))
    os.makedirs(data)
    with open(os.path.join(content, "scenes", "Empty.json"), "w") as f:
        f.write('{"objects": []}\n')

    counter = [0]
    last_flushed = None
    lost = torn = looks = 0
    problems = []
    started = time.time()
    for k in range(a.kills):
        flushed, reader = one_run(a.game, data, content, rng, counter)
        if flushed is not None:
            last_flushed = flushed
        torn += reader.torn
        looks += reader.looks
        why = check(data, last_flushed)
        if why:
            lost += 1
            problems.append("kill %d: %s" % (k + 1, why))
            if len(problems) >= 5:
                break
    spent = time.time() - started
    print("%d kills in %.1f s: %d files lost or older than the last flush, %d torn files in %d looks by a reader;"
          " last flushed value %s" % (k + 1, spent, lost, torn, looks, last_flushed))
    for p in problems:
        print(p)
    if not problems and torn == 0:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if problems or torn else 0


if __name__ == "__main__":
    sys.exit(main())
