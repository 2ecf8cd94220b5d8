"""Reads the running program over AT-SPI as a screen reader would: the table's piles are
listed with their names and descriptions, the keys move the focus over them with the focus
events a screen reader follows, what is picked up is announced, and the menus and the How
to Play dialog are readable with their labels and buttons."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def application():
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == PID:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    return None


def pump_until(test, seconds=5.0):
    """Lets events arrive until test holds (or for seconds at most); answers test."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while not test() and time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    return test()


def find(root, test, depth=0):
    if root is None or depth > 12:
        return None
    try:
        if test(root):
            return root
        for i in range(root.childCount):
            found = find(root.getChildAtIndex(i), test, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=False)


def window_named(app, prefix):
    for _ in range(100):
        found = find(app, lambda a: a.getRoleName() in ("frame", "dialog", "window", "filler")
                     and (a.name or "").startswith(prefix))
        if found is not None:
            return found
        time.sleep(0.1)
    return None


app = application()
check(app is not None, "the program is on the accessibility bus")
if app is None:
    sys.exit(1)

# The Information box of every start: readable, then closed with Escape.
info = window_named(app, "")
box = find(app, lambda a: a.getRoleName() == "push button" and a.name == "Close")
check(box is not None, "the Information box shows its Close button")
if box is not None:
    box.queryAction().doAction(0)
frame = window_named(app, "Kelto Solitaire - ")
check(frame is not None, "the frame is titled with the game")
check(frame is not None and frame.getRoleName() == "frame",
      "the frame is a frame to a screen reader: %s" % (frame.getRoleName() if frame else None))
if frame is None:
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        print("     window: %s %r" % (child.getRoleName(), child.name))
# The keys go to the frame, as the player's would.
subprocess.run(["xdotool", "search", "--sync", "--pid", str(PID), "--name", "Kelto Solitaire - ",
                "windowactivate", "--sync"], check=False, timeout=20)
pump(0.5)

menus = [m.name for m in [find(app, lambda a, n=n: a.getRoleName() in ("menu", "menu item") and a.name == n)
                          for n in ("Product", "Table", "Game")] if m is not None]
check(menus == ["Product", "Table", "Game"], "the menu bar's menus are readable: %s" % menus)

table = None
for _ in range(100):
    table = find(app, lambda a: a.getRoleName() == "list" and a.name == "Card table")
    if table is not None and table.childCount > 10:
        break
    time.sleep(0.1)
check(table is not None, "the table is a list named Card table")
if table is None:
    def dump(a, depth=0):
        print("     " + "  " * depth + "%s %r (%d)" % (a.getRoleName(), a.name, a.childCount))
        for i in range(min(a.childCount, 8)):
            dump(a.getChildAtIndex(i), depth + 1)
    dump(app)
    sys.exit(1)
parts = [table.getChildAtIndex(i) for i in range(table.childCount)]
piles = [(p.name, p.description) for p in parts if p.getRoleName() == "list item"]
for name, description in piles:
    print("     %s: %s" % (name, description))
names = [name for name, _ in piles]
check("Tableau 1" in names and "Tableau 7" in names and "Hand" in names,
      "the piles are listed by name (Tableau 1 ... Tableau 7, Hand)")
tableau7 = dict(piles).get("Tableau 7", "")
check(tableau7.startswith("7 cards, 6 face down, the top card the "),
      "Tableau 7 says what lies there: %r" % tableau7)
check(dict(piles).get("Hand", "") == "24 cards, face down", "the Hand says 24 cards, face down")

focused = []
texts = []


def on_focus(event):
    try:
        if event.detail1 == 1:
            focused.append(event.source.name)
    except Exception:
        pass


def on_text(event):
    # What was inserted, as the event carries it: the text may have changed again by the
    # time the source is asked.
    try:
        texts.append(event.any_data if isinstance(event.any_data, str) else event.source.name)
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(on_text, "object:text-changed:insert")
pump(0.5)
for expected in ("Tableau 1", "Tableau 2", "Tableau 3"):
    key("Right")
    pump_until(lambda: focused[-1:] == [expected])
print("     focus events: %s" % focused)
check(len(focused) >= 3 and focused[-3:] == ["Tableau 1", "Tableau 2", "Tableau 3"],
      "the arrows move the focus over the piles with focus events")
check(any(p.getState().contains(pyatspi.STATE_FOCUSED) and p.name == "Tableau 3" for p in parts),
      "Tableau 3 holds the focus")


def picked_up(t):
    return t.startswith("Picked up the ") and t.endswith(" from Tableau 3")


key("space")
pump_until(lambda: any(picked_up(t) for t in texts))
print("     announced: %s" % texts)
check(any(picked_up(t) for t in texts), "picking up is announced as a text change")
# Over the next pile and down: where they went is announced, on it or back where they came
# from (the deal decides which).
del texts[:]
key("Right")
pump_until(lambda: focused[-1:] == ["Tableau 4"])
check(focused[-1:] == ["Tableau 4"], "the focus moves on with the cards picked up")


def went_to(t):
    return t.startswith("Put the ") and t.endswith(" on Tableau 4")


def refused_by(t):
    return t.startswith("Tableau 4 does not take the ") and t.endswith("; back on Tableau 3")


key("space")
pump_until(lambda: any(went_to(t) or refused_by(t) for t in texts))
print("     announced: %s" % texts)
went = any(went_to(t) for t in texts)
refused = any(refused_by(t) for t in texts)
check(went or refused, "where the cards went is announced")
# The focus stays on Tableau 4: picked up again from where they now lie, and put back.
home = "Tableau 4" if went else "Tableau 3"
if refused:
    key("Left")
    pump_until(lambda: focused[-1:] == ["Tableau 3"])
del texts[:]
key("space")
pump_until(lambda: any(t.startswith("Picked up ") for t in texts))
key("Escape")
pump_until(lambda: texts[-1:] == ["Put back on " + home])
print("     announced: %s" % texts)
check(texts[-1:] == ["Put back on " + home], "Escape puts them back on %s, and says so" % home)

key("F1")
rules = window_named(app, "How to Play Solitaire")
check(rules is not None, "F1 opens How to Play Solitaire")
if rules is not None:
    text = find(rules, lambda a: a.getRoleName() in ("text", "document text", "paragraph")
                and "queryText" in dir(a))
    content = ""
    try:
        t = text.queryText()
        content = t.getText(0, t.characterCount)
    except Exception:
        pass
    check("The goal" in content and "Tableau (7 piles)" in content,
          "its text is readable through the text interface")
    close = find(rules, lambda a: a.getRoleName() == "push button" and a.name == "Close")
    check(close is not None, "its Close button is readable")
    key("Escape")
    pump(0.5)

# Leaves by the player's own key: the script that started the program sees it quit.
key("ctrl+q")
sys.exit(1 if failures else 0)
