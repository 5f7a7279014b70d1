#!/usr/bin/env python3
"""A screen reader's view of the running program, through the real AT-SPI bus with pyatspi.

It reads the clock and the program's name in the status bar, the calendar's day names, days
and today, hears the erase question appear as an alert, and presses tool buttons and a menu
entry that open modal boxes, each press answering at once; the boxes are closed by pressing
their buttons. Prints one line for each check and ends with status 0 when all held, 1 when one
failed, 2 when the program never showed up on the bus.
"""
import calendar as months
import datetime
import re
import sys
import time

import pyatspi
from gi.repository import GLib

PATIENCE = 10.0  # seconds to wait for something to show up
AT_ONCE = 2.0  # a press that takes longer than this held the client until a box closed

failures = []


def check(condition, what):
    print(("ok:   " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(find, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the tree changes under a reader while a window opens or closes
            found = None
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def descendants(node):
    for k in range(node.childCount):
        child = node.getChildAtIndex(k)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def main_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME \
                    and frame.name == "Varnel Quillo":
                return app, frame
    return None


def press(node, what):
    """Presses by the Action interface; true when the call answered at once."""
    action = node.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    started = time.monotonic()
    action.doAction(index)
    took = time.monotonic() - started
    return check(took < AT_ONCE, f"pressing {what} answers at once ({took:.2f} s)")


def dialog_named(app, title, timeout=PATIENCE):
    """The shown top-level window of that title, once it is there."""
    def shown():
        for window in app:
            if window is not None and window.name == title and window.getRole() != \
                    pyatspi.ROLE_FRAME and window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        return None
    return wait_for(shown, timeout)


def close_box(app, title, button):
    box = dialog_named(app, title)
    if not check(box is not None, f"the box '{title}' opened after the press"):
        return
    ok = wait_for(lambda: find(box, pyatspi.ROLE_PUSH_BUTTON, button))
    if check(ok is not None, f"the box '{title}' has its button '{button}'"):
        ok.queryAction().doAction(0)
        gone = wait_for(lambda: dialog_named(app, title, 0.1) is None)
        check(gone, f"the box '{title}' closed")


CLOCK = re.compile(r"\d{1,2}:\d{2}:\d{2}( [AP]M)?")


def panel_names(bar):
    return [bar.getChildAtIndex(k).name for k in range(bar.childCount)]


def read_status_bar(frame):
    bar = wait_for(lambda: find(frame, pyatspi.ROLE_STATUS_BAR))
    if not check(bar is not None, "the status bar is a status bar"):
        return
    # The clock shows from its first tick on, a second after the start.
    clock = wait_for(lambda: next(
        (k for k, name in enumerate(panel_names(bar)) if CLOCK.fullmatch(name)), None))
    print("      status bar: " + repr(panel_names(bar)))
    check(clock is not None, "the status bar reads the clock")
    check("Quillo 1.0" in panel_names(bar), "the status bar reads 'Quillo 1.0'")
    if clock is not None:
        shown = bar.getChildAtIndex(clock).name
        later = wait_for(lambda: bar.getChildAtIndex(clock).name != shown, 3)
        check(later, "the clock's text follows the clock")


def read_calendar(frame):
    calendar = wait_for(lambda: find(frame, pyatspi.ROLE_TABLE, "Calendar"))
    if not check(calendar is not None, "the calendar is a table named 'Calendar'"):
        return
    today = datetime.date.today()
    check(today.strftime("%B") in calendar.description and str(today.year)
          in calendar.description, f"the calendar says its month: '{calendar.description}'")
    states = calendar.getState()
    check(states.contains(pyatspi.STATE_READ_ONLY), "the calendar says it is read-only")
    table = calendar.queryTable()
    check(table.nColumns == 7 and table.nRows == 6, "seven columns of six weeks")
    headings = [table.getColumnHeader(k).name for k in range(table.nColumns)]
    print("      day names: " + repr(headings))
    check(headings[0] == "Sun", "the day names start with Sunday")
    days = []
    selected = []
    for row in range(table.nRows):
        for column in range(table.nColumns):
            cell = table.getAccessibleAt(row, column)
            if cell.name:
                days.append(cell.name)
            if cell.getState().contains(pyatspi.STATE_SELECTED):
                selected.append(cell.name)
    # Qt's own language of the C locale writes a long date as "Saturday, 2 January 2027".
    named = f"{today:%A}, {today.day} {today:%B} {today.year}"
    in_month = months.monthrange(today.year, today.month)[1]
    check(len(days) == in_month, f"every day of the month is a named cell ({len(days)})")
    check(selected == [named], f"today is the one cell selected: {selected!r}")


def hear_erase_question(app, frame):
    heard = []

    def on_showing(event):
        if event.detail1 == 1 and event.source is not None \
                and event.source.getRole() == pyatspi.ROLE_ALERT:
            heard.append((event.source.name, event.source.description))
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Sterge baza de date")
    if not check(button is not None, "the erase tool button is there"):
        return
    GLib.timeout_add(100, lambda: press(button, "the erase tool button") and False)
    GLib.timeout_add(int(PATIENCE * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    check(heard[:1] == [("Atentie!", "Sigur vrei sa stergi baza de date ?")],
          f"the erase question is heard as an alert as it appears: {heard!r}")
    no = wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Nu"))
    if check(no is not None, "the question's 'Nu' is there"):
        press(no, "'Nu'")


def main():
    found = wait_for(main_frame)
    if not found:
        print("FAIL: the program's window never appeared on the accessibility bus")
        return 2
    app, frame = found
    read_status_bar(frame)
    read_calendar(frame)
    hear_erase_question(app, frame)

    exit_button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Iesi din program")
    if check(exit_button is not None, "the exit tool button is there"):
        if press(exit_button, "the exit tool button"):
            close_box(app, "Confirm", "No")
    about = find(frame, pyatspi.ROLE_MENU_ITEM, "Despre")
    if check(about is not None, "the menu entry 'Despre' is there"):
        if press(about, "Ajutor > Despre"):
            close_box(app, "About Quillo 1.0", "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
