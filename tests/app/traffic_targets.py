#!/usr/bin/env python3
"""The city's traffic measured from outside, through the console, over several seeds ("Main", headless,
nobody touching the cars):
  - a moving car away from the junctions keeps to the right-hand half of its road (95% of samples or more);
  - the parked cars, the taxi and the ambulance drift less than 1.5 units in 90 s;
  - a player standing in the road 25 units ahead of a traffic car is not hit (5 of 5 tries);
  - no two traffic cars touch in 10 minutes of city.

usage: traffic_targets.py GAME [--seeds 1,3,7,11] [--minutes 10]
"""
import math
import subprocess
import sys

GAME = sys.argv[1]
SEEDS = [1, 3, 7, 11]
MINUTES = 10.0
args = sys.argv[2:]
for i, a in enumerate(args):
    if a == "--seeds":
        SEEDS = [int(s) for s in args[i + 1].split(",")]
    if a == "--minutes":
        MINUTES = float(args[i + 1])

AVENUES = [-180 + 60 * i for i in range(7)]
STREETS = [-150 + 60 * i for i in range(6)]
HALF_ROAD = 6.0
PARKED = ["Saloon1", "SportsCar1", "PickupTruck1", "Saloon2", "PickupTruck2", "SportsCar2", "Taxi", "Ambulance"]
CARS = 14  # the city's traffic, "Traffic" #1..#14
SAMPLE = 0.25
failures = []


def run(seed, lines):
    p = subprocess.run([GAME, "--headless", "--seed", str(seed), "--exec", "-"], input="\n".join(lines) + "\n",
                       capture_output=True, text=True)
    return [l for l in p.stdout.splitlines() if l.startswith("ok") or l.startswith("error")]


def vec(answer):
    parts = answer.split()
    return tuple(float(v) for v in parts[1:4])


def obb_touch(a, b, half=(0.9, 2.1)):
    """Whether two car boxes (x, z, yaw in degrees) overlap on the ground."""
    def axes(c):
        y = math.radians(c[2])
        return [(math.cos(y), -math.sin(y)), (math.sin(y), math.cos(y))]  # right, forward
    def corners(c):
        r, f = axes(c)
        return [(c[0] + sx * half[0] * r[0] + sz * half[1] * f[0], c[1] + sx * half[0] * r[1] + sz * half[1] * f[1])
                for sx in (-1, 1) for sz in (-1, 1)]
    ca, cb = corners(a), corners(b)
    for ax in axes(a) + axes(b):
        pa = [p[0] * ax[0] + p[1] * ax[1] for p in ca]
        pb = [p[0] * ax[0] + p[1] * ax[1] for p in cb]
        if max(pa) < min(pb) or max(pb) < min(pa):
            return False
    return True


def city(seed, seconds):
    """Samples every car's position and heading, and the parked cars' positions at the start and the end."""
    lines = ["load Main", "press StartCanvas/StartButton"]
    for n in PARKED:
        lines.append("get %s position" % n)
    steps = int(seconds / SAMPLE)
    for _ in range(steps):
        lines.append("wait %g" % SAMPLE)
        for i in range(1, CARS + 1):
            lines.append("get Traffic#%d position" % i)
            lines.append("get Traffic#%d rotation" % i)
    for n in PARKED:
        lines.append("get %s position" % n)
    out = run(seed, lines)
    k = 2
    start = {}
    for n in PARKED:
        start[n] = vec(out[k])
        k += 1
    samples = []
    for _ in range(steps):
        k += 1  # the wait
        row = []
        for i in range(CARS):
            p, r = vec(out[k]), vec(out[k + 1])
            row.append((p[0], p[2], r[1]))
            k += 2
        samples.append(row)
    end = {}
    for n in PARKED:
        end[n] = vec(out[k])
        k += 1
    return start, end, samples


def right_hand(samples):
    right = total = 0
    for prev, now in zip(samples, samples[1:]):
        for (x0, z0, _), (x, z, _) in zip(prev, now):
            dx, dz = x - x0, z - z0
            if math.hypot(dx, dz) < 2.0 * SAMPLE:  # moving at 2 units a second or more
                continue
            near_avenue = [a for a in AVENUES if abs(x - a) < HALF_ROAD]
            near_street = [s for s in STREETS if abs(z - s) < HALF_ROAD]
            if near_avenue and not any(abs(z - s) < HALF_ROAD + 6 for s in STREETS) and abs(dz) > abs(dx):
                total += 1
                right += (x - near_avenue[0]) * (1 if dz > 0 else -1) > 0
            elif near_street and not any(abs(x - a) < HALF_ROAD + 6 for a in AVENUES) and abs(dx) > abs(dz):
                total += 1
                right += (z - near_street[0]) * (-1 if dx > 0 else 1) > 0
    return right, total


def touches(samples):
    n = 0
    for row in samples:
        for i in range(len(row)):
            for j in range(i + 1, len(row)):
                if abs(row[i][0] - row[j][0]) < 5 and abs(row[i][1] - row[j][1]) < 5 and obb_touch(row[i], row[j]):
                    n += 1
    return n


def player_in_road(seed, tries=5):
    """A traffic car on an avenue's lane, the player standing in it 25 units ahead: hit or not."""
    hits = 0
    for t in range(tries):
        x = AVENUES[1 + t] + 2.64
        z0 = -140.0 + 12.0 * t
        lines = ["load Main", "press StartCanvas/StartButton", "move Player %g 0 %g" % (x, z0 + 27.1),
                 "spawn TrafficCar %g 0 %g" % (x, z0), "wait 0.5", "get Player position", "wait 10",
                 "get Player position", "get TrafficCar speed"]
        out = run(seed + t, lines)
        before, after = vec(out[5]), vec(out[7])
        moved = math.hypot(after[0] - before[0], after[2] - before[2])
        if moved > 0.3:
            hits += 1
            print("  seed %d try %d: the player was shoved %.2f units" % (seed + t, t, moved))
    return hits


for seed in SEEDS:
    start, end, short = city(seed, 90.0)
    drift = max(math.dist(start[n], end[n]) for n in PARKED)
    worst = max(PARKED, key=lambda n: math.dist(start[n], end[n]))
    right, total = right_hand(short)
    print("seed %d: right-hand lane %d of %d moving samples (%.1f%%); parked cars' largest drift %.2f (%s)" %
          (seed, right, total, 100.0 * right / max(total, 1), drift, worst))
    if total == 0 or right < 0.95 * total:
        failures.append("seed %d: right-hand lane %d of %d" % (seed, right, total))
    if drift >= 1.5:
        failures.append("seed %d: %s drifted %.2f" % (seed, worst, drift))
    _, _, long = city(seed, MINUTES * 60.0)
    t = touches(long)
    print("seed %d: %d samples of two traffic cars touching in %g minutes" % (seed, t, MINUTES))
    if t:
        failures.append("seed %d: traffic cars touched in %d samples" % (seed, t))
    h = player_in_road(seed)
    print("seed %d: the player in the road was hit in %d of 5 tries" % (seed, h))
    if h:
        failures.append("seed %d: the player was hit %d times" % (seed, h))

if failures:
    print("FAILED: " + "; ".join(failures))
    sys.exit(1)
print("all traffic targets met")
