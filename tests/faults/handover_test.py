"""Tampered hand-over data at a start by hand: a fresh start, the title screen."""
import os
import sys

from faults_support import TITLE, Terminal, check, need, run_tests

need("tmux")
BIN = os.path.dirname(os.path.abspath(sys.argv[1]))
SECTION_3 = ("vesk-handover 2\nsection=3\nsections_done=0\nsection_in_progress=0\nend_remark=\nbegin_remark=\n"
             "initials=AB \ndirectory=/\nother_program=/vesktut\ntime_group=\n")


def fresh_start(program, env, name):
    def test():
        pane = Terminal([os.path.join(BIN, program)], env)
        try:
            screen = pane.wait_text(TITLE)
            check("HALDRIM MID-CONTINENT ARPT" in screen.splitlines()[0], "not the title screen:\n" + screen)
            pane.press("\x00\x44")  # F10
            pane.exit_line()
        finally:
            pane.close()
    test.__name__ = name
    return test


run_tests(
    fresh_start("vesktut", {"VESK_HANDOVER": "garbage%%%\x01\x02"}, "garbage_handover"),
    fresh_start("vesktut", {"VESK_HANDOVER": "vesk-handover 2\nsection=1\n"}, "truncated_handover"),
    fresh_start("vesktut", {"VESK_HANDOVER": SECTION_3.replace("section=3", "section=1")}, "handover_without_a_link"),
    fresh_start("vesksup", {"VESK_HANDOVER": SECTION_3}, "vesksup_started_by_hand_with_a_handover"),
    fresh_start("vesktut", {"VESK_LINK": "garbage"}, "garbage_link"),
    fresh_start("vesktut", {"VESK_LINK": "0,1"}, "link_to_the_terminal"),
    fresh_start("vesktut", {"VESK_LINK": "97,98"}, "link_to_closed_descriptors"),
)
