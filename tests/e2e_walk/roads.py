"""The roads of the end-to-end walk.

Two journeys take in the whole tutorial: the trainee's way from the title through every section to the
closing screen ("C" at the end of sections 1, 2 and 3, "E" at the end of 4), and a way that leaves each
section with F2 and comes back through the main menu, so that the initials signed on in section 2 reach
the phone lesson of section 4 through two hand-overs. Walked in real time they take minutes, so no test
walks them as they are: each road below compares a stretch of one of them, a section or a part of one, and
gets to its start the way the journey does, typing ahead what other roads compare (section 2 leaves
palette entries changed that sections 3 and 4 show, and its initials are listed in section 4). Every step
of both journeys (a screen, the key pressed on it, the screen that follows) is a step that some road
compares; roads_test.py checks that on the scripted device.
"""
import time

from walk_support import DOWN, ENTER, ESC, SPACE, F, ahead, enters, pad, typed


def archive_time():
    """HHMM two local hours back (local standard time is UTC - 6 h): inside the last 12 hours all along."""
    local = time.gmtime(time.time() - 8 * 3600)
    return "%02d00" % local.tm_hour


OPENING = [SPACE, ENTER, ENTER]  # title, About, notes: the main menu follows

SECTION1 = (typed("1") + [ENTER] + typed("s") + [DOWN, DOWN, ESC]  # the sensor browser, two pages down
            + [ENTER] + typed("x") + enters(4))

SECTION2 = enters(1 + 4 + 8) + pad("1") + typed("ab") + [ENTER] + typed("tolm") + [ENTER] + enters(7)
SIGNED_ON = len(SECTION2) - 7  # the keys of section 2 up to the signed-on one-minute screen

SECTION3 = (enters(1) + pad("8") + enters(2)
            + pad("7") + enters(4) + pad("1") + typed("y") + enters(3) + pad("871") + typed("y") + enters(1)
            + enters(1) + [SPACE] + enters(3)
            + pad("83697") + enters(1) + pad("4") + typed("y") + enters(1) + pad("1") + enters(3)
            + enters(1) + pad("2") + enters(4) + typed("clr   ") + enters(1) + pad("125")
            + enters(4) + pad("9941") + enters(1))
SECTION3_HALF = 27  # the second half begins at the system-generated SPECI (the ceiling at 300 feet)


def section4(time_text):
    return (enters(4) + pad("458") + enters(6) + pad("9995") + typed("ab") + enters(4) + pad("1") + enters(2)
            + pad("3964") + enters(1) + pad("4") + enters(1) + pad("27") + enters(1) + pad("8")
            + enters(2) + pad("4") + typed(time_text) + enters(2) + pad("641")
            + pad("94") + enters(1) + pad("322") + enters(1) + pad("6") + pad("1"))


SECTION4_HALF = 33  # the second half begins with the review of the observations (BACK, RPT)
SECTION4_THIRDS = (24, 36)  # after the sensor status page ("$" flag); at the five-minute observations (5MIN)


def journeys(time_text):
    """The two long ways through the tutorial, by name."""
    s4 = section4(time_text)
    return {
        "whole road": (OPENING + SECTION1 + typed("c") + SECTION2 + typed("c") + SECTION3 + typed("c") + s4
                       + typed("e") + [SPACE]),
        "F2 from each section": (OPENING + typed("1") + [ENTER, F(2)] + typed("2") + SECTION2[:SIGNED_ON] + [F(2)]
                                 + typed("3") + enters(1) + pad("8") + [F(2)] + typed("4") + s4[:-1] + [F(2), ESC]),
    }


def roads(time_text):
    """The roads the walk takes, by name: the journeys' stretches, and the short ways out."""
    s4 = section4(time_text)
    to_section3 = typed("2") + ahead(SECTION2 + typed("c"))
    to_section4 = to_section3 + ahead(SECTION3 + typed("c"))
    signed_on = typed("2") + ahead(SECTION2[:SIGNED_ON]) + [F(2)]  # back in the main menu, signed on
    first, second = SECTION4_THIRDS
    return {
        # The whole road: section 1 with the sensor browser, and its "C" into section 2 in the other program.
        "section1": OPENING + SECTION1 + typed("c") + [F(10)],
        # Section 2 with the sign-on, and its "C" into section 3.
        "section2": OPENING + typed("2") + SECTION2 + typed("c") + [F(10)],
        "section3_first_half": OPENING + to_section3 + SECTION3[:SECTION3_HALF] + [F(10)],
        # The rest of section 3, and its "C" into section 4.
        "section3_second_half": OPENING + to_section3 + ahead(SECTION3[:SECTION3_HALF]) + SECTION3[SECTION3_HALF:]
        + typed("c") + [F(10)],
        # Section 4 in thirds, the last with its "E" and the closing screen.
        "section4_first_third": OPENING + to_section4 + s4[:first] + [F(10)],
        "section4_second_third": OPENING + to_section4 + ahead(s4[:first]) + s4[first:second] + [F(10)],
        "section4_last_third": OPENING + to_section4 + ahead(s4[:second]) + s4[second:] + typed("e") + [SPACE],
        # F2 from each section: from sections 1, 2 (signed on) and 3 back to the main menu, then section 4 once
        # more from there, in halves, up to F2 at the end of its phone lesson and Esc in the main menu.
        "F2_from_sections_1_2_3": OPENING + typed("1") + [ENTER, F(2)] + signed_on + typed("3") + enters(1)
        + pad("8") + [F(2)] + typed("4") + [F(10)],
        "F2_section4_first_half": OPENING + signed_on + typed("4") + s4[:SECTION4_HALF] + [F(10)],
        "F2_section4_second_half": OPENING + signed_on + typed("4") + ahead(s4[:SECTION4_HALF])
        + s4[SECTION4_HALF:-1] + [F(2), ESC],
        # F7 from the main menu and from section 3: the closing screen, then any key ends.
        "F7_from_the_main_menu": OPENING + [F(7), SPACE],
        "F7_from_section3": OPENING + typed("3") + enters(1) + pad("8") + [F(7), SPACE],
        # F10 from section 4, and Esc in the main menu: the end at once.
        "F10_from_section4": OPENING + typed("4") + enters(4) + pad("4") + [F(10)],
        "Esc_in_the_main_menu": OPENING + [ESC],
    }
