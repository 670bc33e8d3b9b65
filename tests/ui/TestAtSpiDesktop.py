#!/usr/bin/python3
# What a screen reader gets from the real program: scrivlet runs on the private desktop with its accessibility
# bridge on, and everything is read over the AT-SPI bus (pyatspi), as Orca reads it, never through Qt's own
# interfaces. After 300 keys typed into the document: the figures of the "Common" tab beside their captions, the
# document title and the quality line; the error editor's lookup lists with their entries and the one chosen; the
# report preview's Export menu; the tray menu; the About box's link. Each in Russian and in English.
#
# Run by scripts/test-desktop --atspi (a private session bus with the accessibility bus beside it); the program
# comes from SCRIVLET_BIN_DIR.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 20.0
DOCUMENT = "Review document - Editor"
KEYS = 300
PLANNED_SIZE = "1000"

RUS, ENG = 0, 1
TEXTS = {
    # Captions of the "Common" tab.
    "cApplicationName": ("Имя файла - Приложение", "File name - Application"),
    "cPlanVolume": ("Объем редактируемого текста, символов:", "Size of reviewed text [chars]:"),
    "cTime": ("На работу с документом затрачено:", "Time spent:"),
    "cCnt": ("Количество значимых нажатий:", "Number of useful keystrokes:"),
    "cCost": ("Глубина редактирования, %:", "Revision depth [%]:"),
    "quality": ("Качество:", "Quality:"),
    # The command bar and the language buttons.
    "selectDocument": ("Выбрать документ...", "Select document..."),
    "enterSize": ("Задать объем редактирования...", "Enter size of reviewed text..."),
    "stop": ("Стоп", "Stop"),
    "report": ("Отчет", "Report"),
    "about": ("О программе...", "About..."),
    "exit": ("Выход", "Exit"),
    "language": ("RUS", "ENG"),
    # The error list and its editor.
    "errorsTab": ("Перечень ошибок", "List of errors"),
    "add": ("Добавить", "Add"),
    "editor": ("Редактирование ошибки", "Error edit"),
    "typeErr": ("Тип ошибки", "Type of Error"),
    "severity": ("Серьезность ошибки", "Severity"),
    "cancel": ("Отмена", "Cancel"),
    # The report.
    "comment": ("Комментарии редактора", "Editor\u2019s Notes"),
    "apply": ("Применить", "Apply"),
    "preview": ("Предварительный просмотр", "Preview"),
    "export": ("Экспорт", "Export"),
    "exportPdf": ("Экспорт в PDF...", "Export to PDF..."),
    "exportPng": ("Экспорт страниц в PNG...", "Export Pages to PNG..."),
    "exportSvg": ("Экспорт страниц в SVG...", "Export Pages to SVG..."),
    "close": ("Закрыть", "Close"),
}

failures = []
passes = 0


def check(condition, what):
    global passes
    if condition:
        passes += 1
        print("PASS   " + what, flush=True)
    else:
        failures.append(what)
        print("FAIL!  " + what, flush=True)
    return condition


def text(key, lang):
    return TEXTS[key][lang]


def wait_for(probe, timeout=DEADLINE):
    """Polls probe until it gives something true; returns that, or None at the deadline. Objects that vanish
    while being read count as not there yet."""
    end = time.monotonic() + timeout
    while True:
        try:
            result = probe()
        except Exception:
            result = None
        if result or time.monotonic() > end:
            return result
        time.sleep(0.1)


def run(*command):
    subprocess.run(command, check=True, timeout=60)


# --- reading the bus --------------------------------------------------------------------------------------------

def role(obj):
    return obj.getRoleName()


def children(obj):
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield child


def find_all(root, predicate, depth=14):
    found = []
    if predicate(root):
        found.append(root)
    if depth > 0 and role(root) not in ("table", "tree table"):
        for child in children(root):
            found.extend(find_all(child, predicate, depth - 1))
    return found


def find(root, predicate):
    found = find_all(root, predicate)
    return found[0] if found else None


def named(name, wanted_role=None):
    return lambda obj: obj.name == name and (wanted_role is None or role(obj) == wanted_role)


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def labelled_by(obj):
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names.extend(relation.getTarget(i).name for i in range(relation.getNTargets()))
    return names


def text_of(obj):
    if "Text" not in pyatspi.listInterfaces(obj):
        return None
    return obj.queryText().getText(0, -1)


def press(obj, action="Press"):
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index(action) if action in names else 0)


def click(obj, button=1):
    """A click in the middle of the control where the bus says it is on the screen."""
    x, y, width, height = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", str(button))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "Scrivlet":
            return app
    return None


def window(app, predicate):
    return next((w for w in children(app) if predicate(w) and showing(w)), None)


def main_window(app):
    return next((w for w in children(app) if w.name == "Scrivlet" and role(w) == "frame"), None)


def figure(frame, caption):
    """The value label read under the caption, as a screen reader voices it: the labelling caption, then the
    label's own words (its name), which must be its text too."""
    label = find(frame, lambda o: role(o) == "label" and caption in labelled_by(o))
    if not label:
        return None
    return {"name": label.name, "text": text_of(label), "showing": showing(label), "object": label}


def drawn_inside(label):
    """Flat review places text by where its characters are drawn: each must lie within the label, in order."""
    text = label.queryText()
    box = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    lefts = []
    for offset in range(text.characterCount):
        x, y, width, height = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        if not (width > 0 and box.x <= x and x + width <= box.x + box.width and box.y <= y
                and y + height <= box.y + box.height):
            return False
        lefts.append(x)
    return lefts == sorted(lefts) and text.getOffsetAtPoint(lefts[0] + 1, box.y + box.height // 2,
                                                            pyatspi.DESKTOP_COORDS) == 0


def announced(seconds, action=None):
    """What the program tells a listening screen reader over the given seconds, while action (if any) runs: the
    events that change what is read, as (type, source's name)."""
    events = []

    def record(event):
        if event.host_application is not None and event.host_application.name == "Scrivlet":
            events.append((event.type, event.source.name if event.source else None))

    kinds = ["object:property-change:accessible-name", "object:text-changed"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(record, kind)
    if action:
        GLib.timeout_add(300, lambda: action() and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(record, kind)
    return events


# --- the program ------------------------------------------------------------------------------------------------

class Program:
    def __init__(self, work):
        bin_dir = os.environ.get("SCRIVLET_BIN_DIR", "build/bin")
        self.folder = os.path.join(work, "program")
        os.makedirs(self.folder)
        # The program writes settings.ini and Log/ beside itself: a copy of its own.
        for name in ("scrivlet", "libScrivletHook.so"):
            shutil.copy2(os.path.join(bin_dir, name), self.folder)
        self.env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.document = subprocess.Popen([os.path.join(bin_dir, "scrivlet-testwindow"), "--title", DOCUMENT],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.log = os.path.join(work, "scrivlet.log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen([os.path.join(self.folder, "scrivlet")], env=self.env,
                                            stdout=log, stderr=subprocess.STDOUT)

    def bring_forward(self):
        # Started again, the program hands over to the running one, which comes to the front.
        subprocess.run([os.path.join(self.folder, "scrivlet")], env=self.env, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        for process in (self.process, self.document):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def window_id(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def activate(title):
    wid = wait_for(lambda: window_id(title))
    if wid:
        run("xdotool", "windowactivate", "--sync", wid)
    return wid


def switch_language(app, lang):
    frame = main_window(app)
    press(find(frame, named(text("language", lang), "push button")))
    return wait_for(lambda: find(frame, named(text("cCnt", lang), "label")))


def modal(app, title_start):
    return wait_for(lambda: window(app, lambda w: role(w) == "dialog" and w.name.startswith(title_start)))


def choose_document_and_size(app):
    frame = main_window(app)
    click(find(frame, named(text("selectDocument", RUS), "push button")))
    chooser = modal(app, text("selectDocument", RUS))
    check(chooser is not None, "the document chooser is a dialog named \"%s\"" % text("selectDocument", RUS))
    entries = find(chooser, lambda o: role(o) == "list")
    check(entries is not None and any(item.name == DOCUMENT for item in children(entries)),
          "the chooser's list reads the document's title")
    click(next(item for item in children(entries) if item.name == DOCUMENT))
    press(find(chooser, named(("Выбрать"), "push button")))
    wait_for(lambda: not showing(chooser))
    check(wait_for(lambda: figure(frame, text("cApplicationName", RUS))["text"] == DOCUMENT),
          "the document title reads beside \"%s\"" % text("cApplicationName", RUS))

    click(find(frame, named(text("enterSize", RUS), "push button")))
    sizer = modal(app, "Задать объем")
    check(sizer is not None, "the size dialog is a dialog named by its title")
    spin = sizer and find(sizer, lambda o: role(o) == "spin button")
    check(spin is not None and spin.name.startswith("Введите количество"), "the size box is named by its caption")
    activate("^%s" % re.escape(sizer.name))
    run("xdotool", "key", "ctrl+a")
    run("xdotool", "type", PLANNED_SIZE)
    press(find(sizer, named(text("apply", RUS), "push button")))
    check(wait_for(lambda: figure(frame, text("cPlanVolume", RUS))["text"] == PLANNED_SIZE),
          "the planned size reads %s beside \"%s\"" % (PLANNED_SIZE, text("cPlanVolume", RUS)))


def type_into_document(program):
    run("xdotool", "key", "alt+F5")
    # The window goes to the tray once the clock runs; the document then comes to the front.
    wait_for(lambda: window_id("^Scrivlet$") is None)
    activate("^%s$" % re.escape(DOCUMENT))
    time.sleep(1.5)
    letters = "reviewing" * (KEYS // 9 + 1)
    run("xdotool", "type", "--delay", "4", letters[:KEYS])
    # The keys reach the counter within 50 ms; the figures follow on the next tick.
    time.sleep(1.5)
    program.bring_forward()


def read_figures(app, lang):
    frame = main_window(app)
    cnt = wait_for(lambda: (lambda f: f if f["text"] == str(KEYS) else None)(figure(frame, text("cCnt", lang))))
    check(cnt is not None and cnt["name"] == str(KEYS) and cnt["showing"],
          "%s reads \"%s\" beside \"%s\"" % (("RUS", "ENG")[lang], KEYS, text("cCnt", lang)))
    check(cnt is not None and drawn_inside(cnt["object"]), "the figure's characters lie where it is drawn")
    title = figure(frame, text("cApplicationName", lang))
    check(title is not None and title["text"] == DOCUMENT and title["name"] == DOCUMENT,
          "the document title beside \"%s\"" % text("cApplicationName", lang))
    spent = figure(frame, text("cTime", lang))
    unit = ("час", "hour")[lang]
    check(spent is not None and re.match(r"^\d+ \S+ \d+ \S+$", spent["text"] or "") and unit in spent["text"]
          and spent["name"] == spent["text"],
          "the time spent beside \"%s\": %r" % (text("cTime", lang), spent and spent["text"]))
    depth = figure(frame, text("cCost", lang))
    check(depth is not None and re.match(r"^30([.,]0+)?$", depth["text"] or ""),
          "the revision depth beside \"%s\": %r" % (text("cCost", lang), depth and depth["text"]))
    quality = find(frame, lambda o: role(o) == "label" and o.name.startswith(text("quality", lang)))
    check(quality is not None and text_of(quality) == quality.name,
          "the quality line reads as text: %r" % (quality and quality.name))
    # The captions are labels of their own, each labelling its figure only.
    caption = find(frame, named(text("cCnt", lang), "label"))
    check(caption is not None and text_of(caption) in (None, text("cCnt", lang)),
          "the caption \"%s\" reads as itself" % text("cCnt", lang))


def error_editor(app, lang):
    frame = main_window(app)
    tab = find(frame, named(text("errorsTab", lang), "page tab"))
    press(tab)
    add = wait_for(lambda: (lambda b: b if b and showing(b) else None)(find(frame, named(text("add", lang),
                                                                                          "push button"))))
    press(add)
    editor = wait_for(lambda: window(app, named(text("editor", lang))))
    check(editor is not None and role(editor) == "dialog", "the error editor is a dialog named \"%s\"" %
          text("editor", lang))
    if not editor:
        return
    for caption, steps in (("typeErr", 2), ("severity", 1)):
        box = find(editor, lambda o: role(o) == "combo box" and text(caption, lang) in labelled_by(o))
        check(box is not None, "a lookup list labelled \"%s\"" % text(caption, lang))
        if not box:
            continue
        entries = find(box, lambda o: role(o) == "list")
        names = [item.name for item in children(entries)] if entries else []
        check(len(names) >= 3 and all(names), "the list \"%s\" offers its entries: %s" % (text(caption, lang), names))
        # Picked as a reviewer picks, from the keyboard, and read back as a screen reader reads a list's value: the
        # entry selected in its list.
        click(box)
        run("xdotool", "key", "Escape")
        check(wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED)), "the list takes the focus")
        run("xdotool", "key", "--delay", "80", *(["Down"] * steps))
        picked = names[steps - 1] if len(names) >= steps else None
        check(wait_for(lambda: box.name == picked and text_of(box) == picked),
              "the entry picked reads back as the list's name and text: %r" % picked)
        # Opened, the list shows the entry chosen as its selected one.
        press(box, "ShowMenu")
        selected = wait_for(lambda: (lambda chosen: chosen if chosen == [picked] else None)(
            [item.name for item in children(entries) if item.getState().contains(pyatspi.STATE_SELECTED)]))
        check(selected == [picked], "opened, the list has it selected: %s" % selected)
        run("xdotool", "key", "Escape")
        check(wait_for(lambda: box.name == picked), "closed again, it is still the one chosen")
    press(find(editor, named(text("cancel", lang), "push button")))
    wait_for(lambda: window(app, named(text("editor", lang))) is None)
    press(find(frame, named(("Общие", "Common")[lang], "page tab")))


def preview_export_menu(app, lang):
    frame = main_window(app)
    # The click goes where the button is drawn: the main window must be in front for it to land there.
    activate("^Scrivlet$")
    click(find(frame, named(text("report", lang), "push button")))
    comment = modal(app, text("comment", lang))
    check(comment is not None, "the closing comment is a dialog named \"%s\"" % text("comment", lang))
    if not comment:
        return
    press(find(comment, named(text("apply", lang), "push button")))
    preview = wait_for(lambda: window(app, lambda w: w.name.startswith(text("preview", lang) + " - ")))
    check(preview is not None, "the report preview is a window named \"%s - ...\"" % text("preview", lang))
    if not preview:
        return
    button = find(preview, named(text("export", lang)))
    menu = button and find(button, lambda o: role(o) == "popup menu")
    check(button is not None and role(button) == "push button" and menu is not None,
          "the Export button holds its menu: %s" % (button and [role(child) for child in children(button)]))
    entries = [item.name for item in children(menu)] if menu else []
    check(entries == [text("exportPdf", lang), text("exportPng", lang), text("exportSvg", lang)],
          "the Export menu holds its three entries: %s" % entries)
    press(button)
    check(wait_for(lambda: showing(menu)), "the Export menu opens")
    pdf = menu and find(menu, named(text("exportPdf", lang), "menu item"))
    check(pdf is not None and showing(pdf), "the PDF entry is there and showing: %r" % (pdf and pdf.name))
    run("xdotool", "key", "Escape")
    wait_for(lambda: not showing(menu))
    for name in (("Печать", "Print"), ("Увеличить", "Zoom In"), ("Последняя страница", "Last Page")):
        check(find(preview, named(name[lang], "push button")) is not None, "the tool bar's \"%s\"" % name[lang])
    activate("^%s - " % re.escape(text("preview", lang)))
    run("xdotool", "key", "ctrl+w")
    if not wait_for(lambda: window(app, lambda w: w.name.startswith(text("preview", lang) + " - ")) is None, 3):
        run("xdotool", "key", "alt+F4")
    check(wait_for(lambda: window(app, lambda w: w.name.startswith(text("preview", lang) + " - ")) is None),
          "the preview closes from the keyboard")


def tray_icon():
    """Where the program's icon sits in the tray (tint2 embeds it): its middle, or None."""
    found = subprocess.run(["xdotool", "search", "--classname", "^scrivlet$"], capture_output=True, text=True)
    for wid in found.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        field = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line and "xwininfo" not in line)
        width, height = int(field.get("Width", 0)), int(field.get("Height", 0))
        if "IsViewable" in field.get("Map State", "") and 0 < width <= 64 and 0 < height <= 64:
            return (int(field["Absolute upper-left X"]) + width // 2, int(field["Absolute upper-left Y"]) + height // 2)
    return None


def tray_menu(app, lang):
    icon = wait_for(tray_icon)
    if not check(icon is not None, "the icon is in the tray"):
        return
    run("xdotool", "mousemove", str(icon[0]), str(icon[1]), "click", "3")
    menu = wait_for(lambda: find(main_window(app), lambda o: role(o) == "popup menu" and showing(o)))
    entries = [item.name for item in children(menu) if role(item) == "menu item"] if menu else []
    check(all(text(key, lang) in entries for key in ("selectDocument", "stop", "report", "about", "exit")),
          "the tray menu, open, is the main window's child with its entries named: %s" % entries)
    run("xdotool", "key", "Escape")
    wait_for(lambda: not showing(menu))


def about_box(app, lang):
    frame = main_window(app)
    activate("^Scrivlet$")
    click(find(frame, named(text("about", lang), "push button")))
    box = modal(app, text("about", lang))
    check(box is not None, "the About box is a dialog named \"%s\"" % text("about", lang))
    if not box:
        return
    link = find(box, lambda o: role(o) == "link")
    check(link is not None and link.name == "www.example.com/scrivlet" and "Action" in pyatspi.listInterfaces(link),
          "the web address is a link: %r" % (link and link.name))
    press(find(box, named(text("close", lang), "push button")))
    wait_for(lambda: not showing(box))


def main():
    work = tempfile.mkdtemp(prefix="scrivlet-atspi.")
    program = Program(work)
    started = time.monotonic()
    try:
        app = wait_for(application)
        if not check(app is not None, "the program is on the accessibility bus"):
            return 1
        check(wait_for(lambda: main_window(app)) is not None, "its main window is a frame named \"Scrivlet\"")
        wait_for(lambda: find(main_window(app), named(text("cCnt", RUS), "label")))
        activate("^Scrivlet$")
        choose_document_and_size(app)
        type_into_document(program)
        check(wait_for(lambda: window_id("^Scrivlet$")) is not None, "the main window is back")
        for lang in (RUS, ENG):
            switch_language(app, lang)
            read_figures(app, lang)
        for lang in (ENG, RUS):
            switch_language(app, lang)
            error_editor(app, lang)
            about_box(app, lang)
        activate("^Scrivlet$")
        run("xdotool", "key", "alt+F7")
        for lang in (RUS, ENG):
            switch_language(app, lang)
            report = find(main_window(app), named(text("report", lang), "push button"))
            check(wait_for(lambda: report.getState().contains(pyatspi.STATE_SENSITIVE)),
                  "\"%s\" can be pressed once the clock stopped" % text("report", lang))
            preview_export_menu(app, lang)
            # After the stop, so that no key pressed here counts.
            tray_menu(app, lang)
        # Once a second the figures are set anew: a screen reader hears of them only when they change.
        frame = main_window(app)
        quiet = announced(3.5)
        check(quiet == [], "nothing is announced while nothing changes: %s" % quiet[:6])
        switched = announced(2, lambda: press(find(frame, named(text("language", RUS), "push button"))))
        spent = figure(frame, text("cTime", RUS))["text"]
        check(("object:property-change:accessible-name", text("cCnt", RUS)) in switched
              and ("object:property-change:accessible-name", spent) in switched
              and ("object:text-changed:insert", spent) in switched,
              "a language switch is announced, the captions' and the figures' new words: %s" % switched[:4])
        press(find(main_window(app), named(text("exit", RUS), "push button")))
        try:
            code = program.process.wait(20)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "the program closes from its Exit link (exit code %s)" % code)
    finally:
        program.stop()
        if failures:
            with open(program.log, errors="replace") as log:
                print("scrivlet's output:\n" + log.read()[-4000:])
        shutil.rmtree(work, ignore_errors=True)
    print("%.1f s" % (time.monotonic() - started))
    print("%d passed, %d failed" % (passes, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
