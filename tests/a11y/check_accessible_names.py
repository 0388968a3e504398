#!/usr/bin/python3
"""Checks, as a screen reader sees it through AT-SPI, that every control a keyboard user can reach
carries a name. Run inside an X server with a session bus (see run_a11y_check.sh)."""
import subprocess
import sys
import time

import pyatspi

FOCUSABLE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
}


def find_app(name, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name in app.name:
                return app
        time.sleep(0.3)
    return None


def walk(node, path, problems, counts, depth=0):
    if node is None or depth > 40:
        return
    try:
        role = node.getRole()
        states = node.getState()
        name = node.name or ""
    except Exception:  # an object that went away while walking
        return
    label = f"{path}/{node.getRoleName()}"
    showing = states.contains(pyatspi.STATE_SHOWING)
    if showing and states.contains(pyatspi.STATE_FOCUSABLE) and role in FOCUSABLE_ROLES:
        counts[0] += 1
        if not name.strip():
            problems.append(f"{label}: focusable {node.getRoleName()} without a name")
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), f"{label}[{name}]" if name else label, problems, counts, depth + 1)
        except Exception:
            pass


def main():
    harness = sys.argv[1]
    pages = sys.argv[2:] or ["0", "1", "2", "3"]
    failures = []
    for page in pages:
        proc = subprocess.Popen([harness, page])
        try:
            app = find_app("a11y_harness")
            if app is None:
                failures.append(f"page {page}: the program did not appear on the accessibility bus")
                continue
            # The windows reach the bus one by one; walk again until the count stops growing.
            problems, counts, previous = [], [0], -1
            deadline = time.time() + 30
            while time.time() < deadline:
                time.sleep(1.0)
                problems, counts = [], [0]
                walk(app, "", problems, counts)
                if counts[0] >= 10 and counts[0] == previous:
                    break
                previous = counts[0]
            print(f"page {page}: {counts[0]} focusable controls checked, {len(problems)} without a name")
            if counts[0] < 10:
                failures.append(f"page {page}: only {counts[0]} focusable controls seen")
            failures.extend(f"page {page}: {p}" for p in problems)
        finally:
            proc.terminate()
            proc.wait(10)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
