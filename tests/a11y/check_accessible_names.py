#!/usr/bin/python3
"""Checks the program as a screen reader sees it through AT-SPI. Run inside an X server with a
session bus (see run_a11y_check.sh).

Names: every control of every window has a name that says what it is; a drop-down reads as its
caption and its value, not its value alone; images are named; no two controls of one window share a
name, and no name has blanks around it. Windows: each is a frame named by its caption and its
subject; the start window's greeting, drawn twice for its shadow, is read once. Results: after Calculate Efficiency, Calculate Annual Fuel Cost and Calc What If, each result
reads as its caption and its value, and the change reaches the screen reader as an event from the
result itself."""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# Roles of the controls a person sees or uses; structural containers (fillers, the notebook's
# layered pane, a memo's scroll bars) are Qt's own and are left out.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_LABEL, pyatspi.ROLE_IMAGE, pyatspi.ROLE_PANEL, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_FRAME,
}
# Controls that must not share a name within a window: those a person reaches or reads as one thing.
UNIQUE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_PANEL,
}


def find_app(name, timeout=20, proc=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if proc is not None and proc.poll() is not None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name in app.name:
                return app
        time.sleep(0.3)
    return None


def launch(harness, *args):
    """Starts the harness and finds it on the bus: (process, application or None). A start that
    dies because it could not reach the run's X server, which happens now and then while a just
    started server settles, is tried again, twice at most; any other failure counts."""
    for attempt in range(3):
        log = tempfile.TemporaryFile(mode="w+")
        proc = subprocess.Popen([harness, *args], stderr=log)
        app = find_app("a11y_harness", proc=proc)
        died = app is None and proc.poll() is not None
        log.seek(0)
        output = log.read()
        sys.stderr.write(output)
        if died and "could not connect to display" in output and attempt < 2:
            print(f"{' '.join(args)}: the program could not reach the display; starting it again")
            time.sleep(1)
            continue
        return proc, app


def table_corner(node, role):
    """Qt's table gives a screen reader the corner cell above its row headers as a panel without a
    name, also where the row headers are hidden: the table's own structure, like the fillers."""
    try:
        return role == pyatspi.ROLE_PANEL and node.parent.getRole() == pyatspi.ROLE_TABLE
    except Exception:
        return False


def showing_controls(node, window=None, depth=0, found=None):
    """(window name, accessible) for every showing control under node."""
    if found is None:
        found = []
    if node is None or depth > 40:
        return found
    try:
        role = node.getRole()
        states = node.getState()
    except Exception:  # an object that went away while walking
        return found
    if depth == 1:
        window = node
    if states.contains(pyatspi.STATE_SHOWING) and role in CONTROL_ROLES and not table_corner(node, role):
        found.append((window, node))
    for i in range(node.childCount):
        try:
            showing_controls(node.getChildAtIndex(i), window, depth + 1, found)
        except Exception:
            pass
    return found


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def window_label(window):
    try:
        return f"{window.name or '?'}"
    except Exception:
        return "?"


# Each window: a frame named by its caption and its subject (its visible caption stays the caption);
# a dialog is a dialog.
DIALOGS = {"SaveReadingDialog", "ImportLogDialog", "ChartTableDialog"}
WINDOWS = {
    "StartUpForm": "Korvex - Veltrix: Start",
    "Calculator": "Korvex - Veltrix: Calculator",
    "AboutBox": "About: Veltrix Efficiency Calculations",
    "ProductForm": "Korvex - Veltrix: Products",
    "StavoForm": "Korvex - Veltrix QZR Stavo: Specifications",
    "QZRRUMAForm": "Korvex - Veltrix QZR Ruma: Specifications",
    "QZRTALNOForm": "Korvex - Veltrix QZR Talno: Specifications",
    "SeriesMirelForm": "Korvex - Veltrix QZR Mirel/Stavo: Specifications",
    "RequestForm": "Korvex - Veltrix: Request for Quote",
    "TheoryForm": "Korvex - Veltrix: Combustion Theory",
    "ReadingsForm": "Korvex - Veltrix: Kept Readings",
    "SaveReadingDialog": "Korvex - Veltrix: Save Reading",
    "ImportLogDialog": "Korvex - Veltrix: Import Log",
    "EfficiencyChartForm": "Korvex - Veltrix: Efficiency Chart",
    "EmissionsForm": "Korvex - Veltrix: Emissions",
    "ChartTableDialog": "Efficiency against Flue Gas Oxygen as a table",
}
GREETING = "Thank you for your interest in Korvex - Veltrix products."


def check_windows(app):
    """Every window a frame with its own name; the start window's greeting read once."""
    problems = []
    seen = {}
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None:
            continue
        seen[window.name or ""] = window.getRole()
    for instance, name in WINDOWS.items():
        if name not in seen:
            problems.append(f"{instance}: no window named {name!r} (windows: {sorted(seen)})")
        elif seen[name] != (pyatspi.ROLE_DIALOG if instance in DIALOGS else pyatspi.ROLE_FRAME):
            problems.append(f"{instance}: window {name!r} is a {pyatspi.Role(seen[name])}")
    greetings = [node for node in all_nodes(app)
                 if node.getState().contains(pyatspi.STATE_SHOWING)
                 and GREETING in ((node.name or "") + " " + text_of(node))]
    if len(greetings) != 1:
        problems.append(f"start window: the greeting is read {len(greetings)} times, not once")
    return problems


def check_names(app, page):
    problems = []
    controls = showing_controls(app)
    names_by_window = {}
    for window, node in controls:
        role = node.getRoleName()
        name = (node.name or "").strip()
        where = f"page {page}: {window_label(window)}: {role}"
        if name != (node.name or ""):
            problems.append(f"{where} [{node.name!r}] has blanks around its name")
        if not name:
            problems.append(f"{where} without a name (text {text_of(node)!r})")
            continue
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            value = text_of(node) or ""
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None and child.getRole() == pyatspi.ROLE_TEXT:
                    value = text_of(child)
            if not name.endswith(", " + value) or len(name) <= len(value) + 2:
                problems.append(f"{where} [{name}] is not named by a caption and its value {value!r}")
        if node.getRole() in UNIQUE_ROLES:
            key = (id(window), window_label(window), name)
            names_by_window.setdefault(key, []).append(role)
    for (_, window, name), roles in names_by_window.items():
        if len(roles) > 1:
            problems.append(f"page {page}: {window}: {len(roles)} controls named {name!r} ({', '.join(roles)})")
    return len(controls), problems


def all_nodes(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from all_nodes(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass


def find(app, role, name_pattern):
    for node in all_nodes(app):
        try:
            if node.getRole() == role and re.fullmatch(name_pattern, node.name or ""):
                return node
        except Exception:
            pass
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


class Events:
    """Name, text and value changes the program sends, by the name of the object they came from."""

    EVENT_TYPES = ("object:property-change:accessible-name", "object:text-changed",
                   "object:property-change:accessible-value", "object:value-changed")

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.EVENT_TYPES)

    def on_event(self, event):
        try:
            self.seen.append((event.type, event.source.name or ""))
        except Exception:
            pass

    def pump(self, seconds):
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def wait_for(self, name_pattern, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.pump(0.2)
            for kind, name in self.seen:
                if re.fullmatch(name_pattern, name):
                    return kind, name
        return None


# The worked example: each flow, the results it must show, and the one it must announce.
FLOWS = [
    ("Efficiency", "Calculate Efficiency", r"Efficiency, 69\.8 %",
     [(pyatspi.ROLE_TEXT, r"Efficiency, 69\.8 %"),
      (pyatspi.ROLE_LABEL, r"Excess Air, 111\.8 %"),
      (pyatspi.ROLE_LABEL, r"CO2 \(dry\), 5\.6 %"),
      (pyatspi.ROLE_LABEL, r"Air-free Combustibles, 424 PPM")]),
    ("Fuel Cost", "Calculate Annual Fuel Cost", r"Annual Fuel Cost, \$671,418",
     [(pyatspi.ROLE_TEXT, r"Annual Fuel Consumption, 134,283,668 cu\. ft\."),
      (pyatspi.ROLE_TEXT, r"Annual Fuel Cost, \$671,418"),
      (pyatspi.ROLE_LABEL, r"Efficiency, 69\.8 %")]),
    ("What If", "Calc What If", r"New efficiency, 77\.5 %",
     [(pyatspi.ROLE_LABEL, r"New efficiency, 77\.5 %"),
      (pyatspi.ROLE_LABEL, r"New annual fuel consumption, 120,941,935 cu\. ft\."),
      (pyatspi.ROLE_LABEL, r"New annual fuel cost, \$604,710"),
      (pyatspi.ROLE_LABEL, r"Annual fuel savings, \$66,709"),
      (pyatspi.ROLE_LABEL, r"Current efficiency, 69\.8 %"),
      (pyatspi.ROLE_LABEL, r"Current annual fuel consumption, 134,283,668 cu\. ft\."),
      (pyatspi.ROLE_LABEL, r"Current annual fuel cost, \$671,418"),
      (pyatspi.ROLE_LABEL, r"Current oxygen, 10\.00 %"),
      (pyatspi.ROLE_LABEL, r"Current combustibles, 200 PPM"),
      (pyatspi.ROLE_LABEL, r"Desired excess air, 20\.4 %"),
      (pyatspi.ROLE_LABEL, r"Desired CO2 \(dry\), 9\.9 %"),
      (pyatspi.ROLE_LABEL, r"Desired air-free combustibles, 241 PPM")]),
]


def check_chart_table(app):
    """The chart shown as a table reads, cell by cell, the figures the chart was drawn from."""
    path = os.environ.get("A11Y_CHART_TABLE", "")
    try:
        with open(path, encoding="utf-8") as f:
            expected = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    except OSError:
        return [f"chart table: the harness wrote no rows to {path!r}"]
    table_node = find(app, pyatspi.ROLE_TABLE, r"Efficiency against Flue Gas Oxygen")
    if table_node is None:
        return ["chart table: no table named 'Efficiency against Flue Gas Oxygen'"]
    table = table_node.queryTable()
    problems = []
    if table.nRows != len(expected):
        problems.append(f"chart table: {table.nRows} rows read, {len(expected)} drawn")
    # The first rows and the last, where the marked readings stand.
    for r in list(range(min(5, len(expected)))) + list(range(max(0, len(expected) - 2), len(expected))):
        if r >= table.nRows:
            break
        read = []
        for c in range(table.nColumns):
            cell = table.getAccessibleAt(r, c)
            read.append((cell.name or text_of(cell) or "") if cell is not None else "")
        if read != expected[r]:
            problems.append(f"chart table row {r}: read {read!r}, drawn {expected[r]!r}")
    return problems


def check_results(harness):
    failures = []
    proc, app = launch(harness, "0", "calculate")
    try:
        if app is None:
            return ["calculation: the program did not appear on the accessibility bus"]
        events = Events()
        deadline = time.time() + 30
        while time.time() < deadline and find(app, pyatspi.ROLE_PUSH_BUTTON, "Calculate Efficiency") is None:
            time.sleep(0.5)
        for tab, button_name, announced, shown in FLOWS:
            tab_node = find(app, pyatspi.ROLE_PAGE_TAB, tab)
            if tab_node is None:
                failures.append(f"{button_name}: no tab {tab}")
                continue
            press(tab_node)
            events.pump(0.5)
            if tab == "What If":
                oxygen = find(app, pyatspi.ROLE_TEXT, "Desired Oxygen")
                oxygen.queryEditableText().setTextContents("3.00")
                events.pump(0.3)
            button = find(app, pyatspi.ROLE_PUSH_BUTTON, button_name)
            if button is None:
                failures.append(f"{button_name}: no such button")
                continue
            events.seen.clear()
            press(button)
            heard = events.wait_for(announced)
            if heard is None:
                failures.append(f"{button_name}: no event from a result named like {announced!r}; "
                                f"heard {sorted(set(events.seen))[:12]}")
            else:
                print(f"{button_name}: announced by {heard[0]} from {heard[1]!r}")
            for role, pattern in shown:
                if find(app, role, pattern) is None:
                    failures.append(f"{button_name}: no result reads like {pattern!r}")
    finally:
        proc.terminate()
        proc.wait(10)
    return failures


def expect_named(app, role, pattern, what):
    return [] if find(app, role, pattern) else [f"{what}: no {pyatspi.Role(role)} named like {pattern!r}"]


def main():
    harness = sys.argv[1]
    rows = tempfile.NamedTemporaryFile(prefix="chart-table-", suffix=".tsv", delete=False)
    rows.close()
    os.environ["A11Y_CHART_TABLE"] = rows.name
    pages = sys.argv[2:] or ["0", "1", "2", "3"]
    failures = []
    for page in pages:
        proc, app = launch(harness, page)
        try:
            if app is None:
                failures.append(f"page {page}: the program did not appear on the accessibility bus")
                continue
            # The windows reach the bus one by one; walk again until the count stops growing.
            problems, count, previous = [], 0, -1
            deadline = time.time() + 30
            while time.time() < deadline:
                time.sleep(1.0)
                count, problems = check_names(app, page)
                if count >= 10 and count == previous:
                    break
                previous = count
            print(f"page {page}: {count} controls checked, {len(problems)} problems")
            if count < 10:
                failures.append(f"page {page}: only {count} controls seen")
            failures.extend(problems)
            if page == pages[0]:
                failures += check_windows(app)
                failures += expect_named(app, pyatspi.ROLE_IMAGE, r".*logo.*", "start window and request form logo")
                failures += expect_named(app, pyatspi.ROLE_TEXT, r"Address, line 1", "request form")
                failures += expect_named(app, pyatspi.ROLE_TEXT, r"Address, line 2", "request form")
                failures += expect_named(app, pyatspi.ROLE_PANEL, r".*[Pp]robe filter.*", "probe-filter group")
                failures += expect_named(app, pyatspi.ROLE_COMBO_BOX, r"Fuel, Natural Gas", "fuel drop-down")
                failures += expect_named(app, pyatspi.ROLE_COMBO_BOX, r"Oxygen basis, Wet", "oxygen basis drop-down")
                failures += expect_named(app, pyatspi.ROLE_TEXT, r"Combustion Air Temperature",
                                         "combustion air temperature field")
                failures += expect_named(app, pyatspi.ROLE_LABEL, r"Degrees F", "combustion air temperature unit")
                failures += expect_named(app, pyatspi.ROLE_TEXT, r"Search", "readings window search")
                failures += expect_named(app, pyatspi.ROLE_COMBO_BOX, r"Site, .*", "save reading site")
                failures += expect_named(app, pyatspi.ROLE_COMBO_BOX, r"Label, .*", "save reading label")
                failures += expect_named(app, pyatspi.ROLE_PUSH_BUTTON, r"Open in Calculator", "open a reading")
                failures += expect_named(app, pyatspi.ROLE_PUSH_BUTTON, r"Before and After Report.*",
                                         "before-and-after report")
                failures += expect_named(app, pyatspi.ROLE_LABEL, r"Annual Fuel Savings: .*", "compared readings")
                failures += check_chart_table(app)
        finally:
            proc.terminate()
            proc.wait(10)
    failures += check_results(harness)
    for failure in failures:
        print(failure)
    print("all screen-reader checks passed" if not failures else f"{len(failures)} screen-reader problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
