#!/usr/bin/python3
# Presses a button of the running program through its accessible action, for
# a compositor with no input devices (weston's headless backend).
#   press.py WINDOW BUTTON     waits for the shown window, presses the button
#   press.py WINDOW            waits for the shown window only
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qt"))
import a11y_reader as reader  # noqa: E402


def main():
    title = sys.argv[1]
    app = reader.wait_for(reader.application, 20)
    if app is None:
        print("the program is not on the accessibility bus")
        return 1
    win = reader.wait_for(lambda: reader.window(app, title), 10)
    if win is None:
        print(f"no window {title!r}")
        return 1
    if len(sys.argv) > 2:
        button = [a for a in reader.walk(win) if a.getRoleName() == "push button" and a.name == sys.argv[2]]
        if not button:
            print(f"no button {sys.argv[2]!r} in {title!r}")
            return 1
        reader.press(button[0])
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
