"""One road of the end-to-end walk (roads.py) in a real terminal: every screen it waits for compared with the
scripted device's, and the way the program ends.

Usage: walk_test.py <vesktut> <road_screens> <road> [<columns>x<rows>]
"""
import sys

from roads import archive_time, roads
from walk_support import check, need, restored, road_keys, walk_road

need("tmux")
PROGRAM, HELPER, NAME = sys.argv[1:4]
SIZE = tuple(int(n) for n in (sys.argv[4] if len(sys.argv) > 4 else "80x25").split("x"))

road = roads(archive_time())[NAME]
pane, seconds, ending = walk_road(PROGRAM, HELPER, road, NAME, SIZE)
try:
    check(ending == (True, 0), "%s: the scripted road does not end the program with status 0: %r" % (NAME, ending))
    restored(pane.exit_line(timeout=20), 0)
    check(not pane.alternate_screen_on(), NAME + ": still on the alternate screen")
finally:
    pane.close()
print("%s at %dx%d: %d keys, %.0f s" % (NAME, SIZE[0], SIZE[1], len(road_keys(road)), seconds))
