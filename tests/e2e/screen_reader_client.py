#!/usr/bin/python3
"""Works the installer the way a screen reader user would, through AT-SPI only.

Run inside a private session bus (dbus-run-session) and an X server. It starts the installer,
finds it on the accessibility bus by name and goes through the wizard with the objects' actions:
"install" clicks Next, I Agree, turns the desktop icon off, starts, waits for the bar to fill and
finishes; "exit" clicks Exit, sees the question's alert come (window:create) and answers Yes. With --verbose it prints
each page's tree (role, name, states) as it finds it. Exit status 0 when every step went as
expected; the installer's own status is checked by the caller.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

APP_NAME = "Tavrel Setup"
seen_events = []


def pump(seconds=0.0):
    """Lets events in for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, find, limit=20.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        pump(0.1)
    raise SystemExit("timed out waiting for " + what)


def state_names(accessible):
    states = accessible.getState().getStates()
    return sorted(pyatspi.stateToString(state) for state in states)


def print_tree(accessible, depth=0):
    states = " ".join(state_names(accessible))
    line = "  " * depth + "[%s] %r {%s}" % (accessible.getRoleName(), accessible.name, states)
    if accessible.description:
        line += " description=%r" % accessible.description
    if accessible.getRole() in (pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_SCROLL_BAR):
        line += " value=%g" % accessible.queryValue().currentValue
    if accessible.getRole() == pyatspi.ROLE_TEXT and "multi-line" not in states:
        line += " text=%r" % accessible.queryText().getText(0, -1)
    print(line, flush=True)
    for child in accessible:
        if child is not None:
            print_tree(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def find(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (name is None or a.name == name))


def act(accessible, action):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise SystemExit("%r has no %r action, only %r" % (accessible.name, action, names))
    actions.doAction(names.index(action))


def wizard(app):
    return wait_for("the wizard frame", lambda: find(app, pyatspi.ROLE_FRAME, APP_NAME))


def page_with(app, role, name, verbose, title):
    found = wait_for("%s %r" % (title, name), lambda: find(wizard(app), role, name))
    pump(0.2)
    if verbose:
        print("--- %s ---" % title, flush=True)
        print_tree(wizard(app))
    return found


def install(app, verbose):
    welcome = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "Next", verbose, "welcome page")
    labels = [a.name for a in pyatspi.findAllDescendants(
        wizard(app), lambda a: a.getRole() == pyatspi.ROLE_LABEL)]
    if not any("This program will install Velmora Tavrel" in text for text in labels):
        raise SystemExit("no welcome text among %r" % labels)
    act(welcome, "click")

    agree = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "I Agree", verbose, "licence page")
    licence = find(wizard(app), pyatspi.ROLE_TEXT).queryText()
    # A reader speaks the licence a line at a time: the second line, asked by an offset inside it
    # both ways readers ask; and a character.
    second = ("END USER LICENCE AGREEMENT\n", 22, 49)
    reads = (("by granularity", licence.getStringAtOffset(30, pyatspi.TEXT_GRANULARITY_LINE)),
             ("by boundary", licence.getTextAtOffset(30, pyatspi.TEXT_BOUNDARY_LINE_START)))
    for way, read in reads:
        if tuple(read) != second:
            raise SystemExit("the licence's second line read %s as %r" % (way, read))
    character = licence.getStringAtOffset(22, pyatspi.TEXT_GRANULARITY_CHAR)
    if tuple(character) != ("E", 22, 23):
        raise SystemExit("the licence's character at 22 read as %r" % (character,))
    act(agree, "click")

    start = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "Start", verbose, "options page")
    field = wait_for("the destination field",
                     lambda: find(wizard(app), pyatspi.ROLE_TEXT, "Enter destination directory:"))
    destination = field.queryText().getText(0, -1)
    print("destination: " + destination, flush=True)
    icon = wait_for("the desktop icon box",
                    lambda: find(wizard(app), pyatspi.ROLE_CHECK_BOX,
                                 "Create icon on your desktop."))
    if "checked" not in state_names(icon):
        raise SystemExit("the desktop icon box starts unchecked")
    act(icon, "toggle")
    wait_for("the desktop icon box to be unchecked",
             lambda: "checked" not in state_names(
                 find(wizard(app), pyatspi.ROLE_CHECK_BOX, "Create icon on your desktop.")))
    act(start, "click")

    wait_for("the progress bar", lambda: find(wizard(app), pyatspi.ROLE_PROGRESS_BAR))
    wait_for("the bar to reach 100",
             lambda: find(wizard(app), pyatspi.ROLE_PROGRESS_BAR).queryValue().currentValue >= 100,
             limit=60.0)
    finish = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "Finish", verbose, "progress page")
    act(finish, "click")
    done = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "OK", verbose, "finished page")
    act(done, "click")
    return destination


def answer_exit(app, verbose):
    exit_button = page_with(app, pyatspi.ROLE_PUSH_BUTTON, "Exit", verbose, "welcome page")
    act(exit_button, "click")
    alert = wait_for("the exit question", lambda: find(app, pyatspi.ROLE_ALERT))
    pump(0.2)
    if verbose:
        print("--- exit question ---", flush=True)
        print_tree(alert)
    wait_for("window:create of the alert",
             lambda: any(kind == "window:create" and role == pyatspi.ROLE_ALERT
                         for kind, role in seen_events))
    yes = wait_for("the alert's Yes", lambda: find(alert, pyatspi.ROLE_PUSH_BUTTON, "Yes"))
    act(yes, "click")


def children_of(pid):
    """The processes whose parent is pid (the system's message box runs in one)."""
    children = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[1]) == pid:
            children.append(int(entry))
    return children


def await_the_reason(installer, errors):
    """The interruption is told on standard error and in the system's own message box, which
    is no part of the installer's tree (and which a bare X server never shows: it waits there
    for good). Once the reason is out, the installer is ended."""
    end = time.monotonic() + 30
    while installer.poll() is None and time.monotonic() < end:
        with open(errors) as text:
            if "Fatal: Interrupted by user." in text.read():
                for child in children_of(installer.pid):
                    os.kill(child, signal.SIGKILL)
                installer.terminate()
                return True
        time.sleep(0.2)
    return False


def remember(event):
    try:
        seen_events.append((event.type, event.source.getRole()))
    except Exception:
        seen_events.append((event.type, None))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--run", choices=["install", "exit"], required=True)
    parser.add_argument("--accessible", action="store_true",
                        help="pass --accessible instead of turning the desktop's switch on")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    if not args.accessible:
        # The desktop's switch, as a settings panel turns it on.
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
    for kind in ("window:create", "object:state-changed:focused", "object:state-changed:checked"):
        pyatspi.Registry.registerEventListener(remember, kind)

    command = [args.program] + (["--accessible"] if args.accessible else [])
    errors_file = tempfile.NamedTemporaryFile(prefix="tavrel-stderr-", delete=False)
    installer = subprocess.Popen(command, stderr=errors_file)
    try:
        app = wait_for("the application on the bus", application)
        if args.run == "install":
            install(app, args.verbose)
            expected = 0
        else:
            answer_exit(app, args.verbose)
            if not await_the_reason(installer, errors_file.name):
                raise SystemExit("the installer never said it was interrupted")
            expected = -signal.SIGTERM
        status = installer.wait(timeout=30)
    finally:
        if installer.poll() is None:
            installer.kill()
            installer.wait()
        errors_file.close()
        with open(errors_file.name) as text:
            sys.stderr.write(text.read())
        os.unlink(errors_file.name)
    if args.verbose:
        print("events: " + ", ".join(sorted({kind for kind, _ in seen_events})), flush=True)
    print("installer status: %d" % status, flush=True)
    if status != expected:
        print("expected the installer to end with %d" % expected, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
