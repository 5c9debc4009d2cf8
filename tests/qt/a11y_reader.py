#!/usr/bin/python3
# Drives the running program the way a screen-reader user does: it reads the
# windows over AT-SPI (roles, names, states, relations), and presses buttons
# only through the accessible action interface. Prints one line per failed
# check and exits 1 when any failed.
#   a11y_reader.py
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def enabled(acc):
    return "enabled" in states(acc) and "sensitive" in states(acc)


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def labelled_by(acc):
    names = []
    for rel in acc.getRelationSet():
        if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return names


def pump(seconds):
    """Lets the event listener run for a while."""
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def wait_for(find, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Ringvaka":
            return app
    return None


def window(app, title, roles=("frame", "dialog", "filler", "alert")):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and w.getRoleName() in roles and "showing" in states(w):
            return w
    return None


def control(win, role, name):
    for acc in walk(win):
        if acc.getRoleName() == role and acc.name == name:
            return acc
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            pump(0.3)
            return
    check(False, f"{acc.name!r} offers no Press action")


# What a reader says for each control of the main window: role, name, and the
# label that names it (text boxes and the status word).
MAIN = [
    ("text", "Alarmljud (wave):", "Alarmljud (wave):"),
    ("text", "Starta alarmet klockan:", "Starta alarmet klockan:"),
    ("text", "Upprepa", "Upprepa"),
    ("text", "Med intervallen", "Med intervallen"),
    ("text", "Starta denna fil vid alarm:", "Starta denna fil vid alarm:"),
    ("label", "Ej aktiverad", "Status:"),
    ("push button", "Testa ljud", None),
    ("push button", "Testa fil", None),
    ("push button", "Aktivera", None),
    ("push button", "Avaktivera", None),
    ("push button", "Avsluta", None),
    ("push button", "Stäng", None),
    ("push button", "Om", None),
    ("image", "Ringvaka", None),
    ("label", "Antal alarm utförda:", None),
    ("label", "Ringer nästa gång:", None),
    ("label", "--:--", None),
]


def read_main(win):
    for role, name, label in MAIN:
        acc = control(win, role, name)
        if not check(acc is not None, f"main window: no {role} named {name!r}"):
            continue
        if label is not None:
            check(label in labelled_by(acc), f"{name!r} is not labelled by {label!r}: {labelled_by(acc)}")
    browse = [a for a in walk(win) if a.getRoleName() == "push button" and a.name == "Bläddra..."]
    check(len(browse) == 2, f"the two '...' buttons are not both named 'Bläddra...' ({len(browse)})")
    unnamed = [a.getRoleName() for a in walk(win)
               if a.getRoleName() in ("text", "push button", "image", "label") and not a.name]
    check(not unnamed, f"main window: controls without a name: {unnamed}")
    check(not enabled(control(win, "push button", "Avaktivera")), "Avaktivera is not reported disabled")


def read_message(app, text, buttons, answer):
    box = wait_for(lambda: next((w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                                 if w is not None and w.name == "Ringvaka"
                                 and w.getRoleName() in ("alert", "dialog")), None))
    if not check(box is not None, f"no message box for {text!r}"):
        return
    said = [a.name.replace("\r\n", "\n") for a in walk(box) if a.getRoleName() == "label"]
    check(text in said, f"message box: the text {text!r} is not read ({said})")
    present = [a.name for a in walk(box) if a.getRoleName() == "push button"]
    for b in buttons:
        check(b in present, f"message box: no button {b!r} ({present})")
    if control(box, "push button", answer) is None:
        return
    press(control(box, "push button", answer))
    wait_for(lambda: None if box.getState().contains(pyatspi.STATE_SHOWING) else True, 5)


def main():
    app = wait_for(application, 20)
    if not check(app is not None, "the program is not on the accessibility bus"):
        return 1
    # The program learns of a new listener over the bus: give it a moment.
    events = []
    pyatspi.Registry.registerEventListener(
        lambda e: events.append((e.source.name if e.source else "", e.type)),
        "object:property-change:accessible-name")
    pump(0.5)
    main_win = wait_for(lambda: window(app, "Ringvaka"))
    if not check(main_win is not None, "no main window 'Ringvaka'"):
        return 1
    read_main(main_win)

    # "Testa fil" with no file: the warning is read with its text and OK.
    press(control(main_win, "push button", "Testa fil"))
    read_message(app, "Du har inte angett någon fil eller program att köra!", ["OK"], "OK")

    # Arming and disarming through the action interface only.
    press(control(main_win, "push button", "Aktivera"))
    status = wait_for(lambda: control(main_win, "label", "Aktiverad"))
    check(status is not None, "after Aktivera the status word is not read as 'Aktiverad'")
    check(wait_for(lambda: True if any(n == "Aktiverad" for n, _ in events) else None, 5),
          f"no name change reached the reader for the status word ({events})")
    check(wait_for(lambda: True if any(len(n) == 5 and n[2] == ":" for n, _ in events) else None, 5),
          f"no name change reached the reader for the next ring time ({events})")
    for role, name, _ in MAIN[:5]:
        acc = control(main_win, role, name)
        check(acc is not None and not enabled(acc), f"armed: {name!r} is not reported disabled")
    check(enabled(control(main_win, "push button", "Avaktivera")), "armed: Avaktivera is not enabled")

    # The exit question while armed, answered No.
    press(control(main_win, "push button", "Avsluta"))
    read_message(app, "Om du avslutar programmet kommer alarmet att avaktiveras.\nVill du avsluta nu?",
                 ["Ja", "Nej"], "Nej")

    press(control(main_win, "push button", "Avaktivera"))
    check(wait_for(lambda: control(main_win, "label", "Ej aktiverad")) is not None,
          "after Avaktivera the status word is not read as 'Ej aktiverad'")

    # The browse dialog: three lists named by what they list, its buttons.
    press([a for a in walk(main_win) if a.name == "Bläddra..."][0])
    dialog = wait_for(lambda: window(app, "Välj ljud"))
    if check(dialog is not None, "no browse dialog 'Välj ljud'"):
        for name in ("OK", "Prova ljud", "Avbryt"):
            check(control(dialog, "push button", name) is not None, f"browse dialog: no button {name!r}")
        # (A combo box's own drop-down list is part of the combo box.)
        lists = [a for a in walk(dialog) if a.getRoleName() in ("combo box", "list", "tree", "table")
                 and a.parent.getRoleName() != "combo box"]
        check(len(lists) >= 3, f"browse dialog: {len(lists)} lists")
        for acc in lists:
            check(bool(acc.name), f"browse dialog: a {acc.getRoleName()} has no name ({[(a.getRoleName(), a.name) for a in lists]})")
        names = {a.getRoleName(): a.name for a in lists}
        check(names.get("combo box", "").startswith("/"), f"the drive list is not named by its drive: {names}")
        check("*.wav" in [a.name for a in lists], f"the file list is not named by its pattern: {names}")
        press(control(dialog, "push button", "Avbryt"))

    # The About window.
    press(control(main_win, "push button", "Om"))
    about = wait_for(lambda: window(app, "Om..."))
    if check(about is not None, "no About window 'Om...'"):
        for role, name in (("label", "Ringvaka"), ("label", "Freeware"), ("push button", "OK"),
                           ("image", "Ringvaka")):
            check(control(about, role, name) is not None, f"About: no {role} named {name!r}")
        press(control(about, "push button", "OK"))

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
