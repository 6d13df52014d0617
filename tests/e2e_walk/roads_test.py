"""The roads of the walk, on the scripted device: together they take every step of both journeys (roads.py),
and each road the walk defines is registered as a test.

A step is a screen, the key pressed on it and the screen that follows (after the last key: how the program
ended). A road takes a step of a journey when it compares both screens of that step (its driver waits for
them) and they show the journey's screens in at least the rows the journey would compare.

Usage: roads_test.py <road_screens> <registered road>...
"""
import sys
import time

from roads import archive_time, journeys, roads
from walk_support import check, expected_screens, road_keys

HELPER, REGISTERED = sys.argv[1], sys.argv[2:]


def same_screen(journey, journey_rows, road, road_rows):
    """The road's screen shows the journey's in every row the journey compares, and compares them all."""
    if not set(journey_rows) <= set(road_rows):
        return False
    if journey_rows and (journey.mode, journey.pointer) != (road.mode, road.pointer):
        return False
    return all(journey.looks(r) == road.looks(r) for r in journey_rows)


def steps(name, keys, now):
    """The steps of a road that its driver compares: (screen, rows, key, next screen or ending, its rows)."""
    screens, rows, ending = expected_screens(HELPER, keys, name, now)
    out = []
    for i, (key, looked) in enumerate(keys):
        last = i + 1 == len(keys)
        if looked and (last or keys[i + 1][1]):
            after = ending if last else screens[i + 1]
            out.append((screens[i], rows[i], key, after, [] if last else rows[i + 1]))
    return out


def takes(step, road_step):
    screen, rows, key, after, after_rows = step
    r_screen, r_rows, r_key, r_after, r_after_rows = road_step
    if key != r_key or not same_screen(screen, rows, r_screen, r_rows):
        return False
    if isinstance(after, tuple) or isinstance(r_after, tuple):
        return after == r_after
    return same_screen(after, after_rows, r_after, r_after_rows)


now = int(time.time())
time_text = archive_time()
defined = roads(time_text)
check(sorted(defined) == sorted(REGISTERED), "roads defined %s, registered as tests %s" % (sorted(defined), sorted(REGISTERED)))
taken = [s for name, road in defined.items() for s in steps(name, road_keys(road), now)]
missing = []
for name, journey in journeys(time_text).items():
    for k, step in enumerate(steps(name, road_keys(journey), now)):
        if not any(takes(step, road_step) for road_step in taken):
            screen, rows = step[0], step[1]
            shown = [screen.rows[r].rstrip() for r in rows if screen.rows[r].strip()][:3]
            missing.append("%s, key %d (%r) on the screen showing %s" % (name, k + 1, step[2], shown))
for line in missing:
    print("no road takes: " + line)
check(not missing, "%d steps of the journeys are taken by no road" % len(missing))
print("%d roads take every step of %s" % (len(defined), ", ".join(journeys(time_text))))
