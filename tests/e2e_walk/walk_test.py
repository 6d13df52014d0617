"""The whole tutorial as a trainee walks it, in a real terminal, and the short ways out.

Usage: walk_test.py <vesktut> <road_screens>
"""
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from walk_support import (DOWN, ENTER, ESC, F, SPACE, check, enters, need, pad, restored, typed, walk_road,
                          wait_for)

need("tmux")
PROGRAM, HELPER = sys.argv[1], sys.argv[2]


def archive_time():
    """HHMM two local hours back (local standard time is UTC - 6 h): inside the last 12 hours all along."""
    local = time.gmtime(time.time() - 8 * 3600)
    return "%02d00" % local.tm_hour


OPENING = [SPACE, ENTER, ENTER]  # title, About, notes: the main menu follows


def section1():
    return (typed("1") + [ENTER] + typed("s") + [DOWN, DOWN, ESC]  # the sensor browser, two pages down
            + [ENTER] + typed("x") + enters(4))


def section2_to_close():
    return (enters(1 + 4 + 8) + pad("1") + typed("ab") + [ENTER] + typed("tolm") + [ENTER] + enters(7))


def section3_to_close():
    return (enters(1) + pad("8") + enters(2)
            + pad("7") + enters(4) + pad("1") + typed("y") + enters(3) + pad("871") + typed("y") + enters(1)
            + enters(1) + [SPACE] + enters(3)
            + pad("83697") + enters(1) + pad("4") + typed("y") + enters(1) + pad("1") + enters(3)
            + enters(1) + pad("2") + enters(4) + typed("clr   ") + enters(1) + pad("125")
            + enters(4) + pad("9941") + enters(1))


def section4_to_close(time_text):
    return (enters(4) + pad("458") + enters(6) + pad("9995") + typed("ab") + enters(4) + pad("1") + enters(2)
            + pad("3964") + enters(1) + pad("4") + enters(1) + pad("27") + enters(1) + pad("8")
            + enters(2) + pad("4") + typed(time_text) + enters(2) + pad("641")
            + pad("94") + enters(1) + pad("322") + enters(1) + pad("6") + pad("1"))


def ends(pane, name, status=0):
    screen = pane.exit_line(timeout=20)
    restored(screen, status)
    check(not pane.alternate_screen_on(), name + ": still on the alternate screen")


def walk(name, road):
    pane, seconds = walk_road(PROGRAM, HELPER, road, name)
    try:
        ends(pane, name)
    finally:
        pane.close()
    print("%s: %d keys, %.0f s" % (name, len(road), seconds))
    return seconds


began = time.monotonic()
time_text = archive_time()

WALKS = [
    # Title to the closing screen: section 1 with the sensor browser and its "C", sections 2, 3
    # and 4 each by "C", "E", any key.
    ("the whole road", OPENING + section1() + typed("c") + section2_to_close() + typed("c") + section3_to_close()
     + typed("c") + section4_to_close(time_text) + typed("e") + [SPACE]),
    # F2 from inside each section back to the main menu; the initials signed on in section 2
    # travel through both hand-overs and are listed by the phone lesson of section 4.
    ("F2 from each section", OPENING + typed("1") + [ENTER, F(2)]
     + typed("2") + section2_to_close()[:-7] + [F(2)]
     + typed("3") + enters(1) + pad("8") + [F(2)]
     + typed("4") + section4_to_close(time_text)[:-1] + [F(2), ESC]),
    # F7 from the main menu and from section 3: the closing screen, then any key ends.
    ("F7 from the main menu", OPENING + [F(7), SPACE]),
    ("F7 from section 3", OPENING + typed("3") + enters(1) + pad("8") + [F(7), SPACE]),
    # F10 from section 4, and Esc in the main menu: the end at once.
    ("F10 from section 4", OPENING + typed("4") + enters(4) + pad("4") + [F(10)]),
    ("Esc in the main menu", OPENING + [ESC]),
]

# The walks are independent (a tmux server each) and mostly wait for the lessons' pauses: run them side by side.
with ThreadPoolExecutor(max_workers=len(WALKS)) as pool:
    results = [pool.submit(walk, name, road) for name, road in WALKS]
    failures = []
    for (name, _), result in zip(WALKS, results):
        try:
            result.result()
        except AssertionError as e:
            failures.append(str(e))
for failure in failures:
    print("FAILED: " + failure)
if failures:
    sys.exit(1)
print("end-to-end walk: all passed in %.0f s" % (time.monotonic() - began))
