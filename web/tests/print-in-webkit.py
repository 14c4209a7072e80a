#!/usr/bin/env python3
"""print-in-webkit.py PAGE OUT.pdf A4|Letter LOG...

Opens PAGE from the disk in WebKitGTK, as MiniBrowser does, drops the
LOGs on it, waits until each has its report, and prints the page to
OUT.pdf on A4 or Letter through WebKitGTK's own print operation, as a
user who prints to a file does: WebKit's WebDriver cannot print. Needs a
display (xvfb-run), python3-gi and gir1.2-webkit2-4.1."""
import base64
import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

page, out, paper = sys.argv[1:4]
logs = [{"name": os.path.basename(p), "bytes": base64.b64encode(open(p, "rb").read()).decode()} for p in sys.argv[4:]]
failure = []

window = Gtk.OffscreenWindow()
view = WebKit2.WebView()
window.add(view)
window.set_default_size(1100, 800)
window.show_all()

DROP = """
const transfer = new DataTransfer();
for (const log of %s)
	transfer.items.add(new File([Uint8Array.from(atob(log.bytes), (c) => c.charCodeAt(0))], log.name));
document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
"""
DONE = "[...document.querySelectorAll('section.log')].every((s) => s.dataset.state === 'done')"


def loaded(view, event):
    if event == WebKit2.LoadEvent.FINISHED:
        script = DROP % json.dumps(logs)
        view.evaluate_javascript(script, len(script.encode()), None, None, None, None, None)
        GLib.timeout_add(200, poll)


def poll():
    view.evaluate_javascript(DONE, len(DONE), None, None, None, polled, None)
    return False


def polled(view, result, _):
    if view.evaluate_javascript_finish(result).to_boolean():
        print_page()
    else:
        GLib.timeout_add(200, poll)


def print_page():
    settings = Gtk.PrintSettings()
    settings.set_printer("Print to File")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, "file://" + os.path.abspath(out))
    setup = Gtk.PageSetup()
    setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4 if paper == "A4" else Gtk.PAPER_NAME_LETTER))
    operation = WebKit2.PrintOperation.new(view)
    operation.set_print_settings(settings)
    operation.set_page_setup(setup)
    operation.connect("finished", lambda _: Gtk.main_quit())
    operation.connect("failed", lambda _, error: (failure.append(error.message), Gtk.main_quit()))
    operation.print_()


def give_up():
    failure.append("the page did not make its reports within 120 s")
    Gtk.main_quit()


view.connect("load-changed", loaded)
view.load_uri("file://" + os.path.abspath(page))
GLib.timeout_add_seconds(120, give_up)
Gtk.main()
if failure:
    sys.exit("print-in-webkit: " + failure[0])
