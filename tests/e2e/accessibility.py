# Reads the running editor over the AT-SPI bus, as a screen reader does.
#   accessibility.py controls WORKING_FOLDER   every control's role, name and description
#   accessibility.py error-box TEXT            the error box is on the bus and reads TEXT
import sys
import time

import pyatspi

HINT_RADIO = "Kliknutím na jeden z těchto radiobuttonů označíte, která odpověď je správná."

# role, accessible name, accessible description, focusable: one row per control.
CONTROLS = [
    ("text", "Znění otázky", "", True),
    ("text", "Odpověď 1", "", True),
    ("text", "Odpověď 2", "", True),
    ("text", "Odpověď 3", "", True),
    ("text", "Odpověď 4", "", True),
    ("text", "Autor otázky", "", True),
    ("push button", "Uložit",
     "Kliknutím sem uložíte aktuální soubor. Jméno souboru bude zvoleno automaticky.", True),
    ("push button", "Smazat obsah", "Smaže obsah všech kolonek kromě pole Autor otázky", True),
    ("push button", "Konec programu",
     "Ukončí program a zaktualizuje databázi vytvořených otázek.", True),
    ("radio button", "Správná odpověď 1", HINT_RADIO, True),
    ("radio button", "Správná odpověď 2", HINT_RADIO, True),
    ("radio button", "Správná odpověď 3", HINT_RADIO, True),
    ("radio button", "Správná odpověď 4", HINT_RADIO, True),
    ("label", "Znění otázky", "", False),
    ("label", "Odpověď 1", "", False),
    ("label", "Odpověď 2", "", False),
    ("label", "Odpověď 3", "", False),
    ("label", "Odpověď 4", "", False),
    ("label", "Autor otázky:", "", False),
    ("label", "Verze 1.1", "", False),
    ("label", "Program na jednoduchou tvorbu otázek do Kvízu Tarnel, pro verzi 0.3 a vyšší", "",
     False),
    ("label", "Zadejte do jednotlivých kolonek údaje, zaškrtněte, která odpověď je správná (pomocí "
     "radiobuttonů vpravo od jednotlivých odpovědí) a klikněte na tlačítko uložit. Pokud chcete "
     "vymazat obsahy jednotlivých kolonek, klikněte na tlačítko Smazat obsah.", "", False),
    ("label", "Program ukončete tlačítkem Konec programu, aby se aktualizovaly informace o "
     "seznamu otázek. Neukončujte ho jinou cestou.", "", False),
]
TITLE = "Editor otázek logického kvízu Tarnel"


def editor(timeout=20):
    """The editor's application object on the bus."""
    until = time.time() + timeout
    while time.time() < until:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "cz.tarnel.Editor":
                return app
        time.sleep(0.2)
    sys.exit("FAILED: the editor is not on the accessibility bus")


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def check_controls(folder):
    app = editor()
    windows = [w for w in app if w is not None and w.name == TITLE]
    if not windows:
        sys.exit("FAILED: no window named %r" % TITLE)
    seen = []
    label2 = None
    for node in descendants(windows[0]):
        role = node.getRoleName()
        if role == "filler":
            continue
        if node.description == folder:
            label2 = node
            continue
        focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
        seen.append((role, node.name, node.description, focusable))
    failures = []
    for row in CONTROLS:
        if row not in seen:
            failures.append("missing or different: %r" % (row,))
    for row in seen:
        if row not in CONTROLS:
            failures.append("unexpected: %r" % (row,))
    if label2 is None:
        failures.append("no label describes the working folder %r" % folder)
    elif label2.getRoleName() != "label" or "…" not in label2.name:
        failures.append("the folder label: %r %r" % (label2.getRoleName(), label2.name))
    if failures:
        sys.exit("FAILED:\n" + "\n".join(failures))
    print("every control: %d rows as expected; the folder label describes %s" % (len(seen), folder))


def check_error_box(text):
    app = editor()
    until = time.time() + 20
    while time.time() < until:
        for window in app:
            if window is None or window.name == TITLE and window.getRoleName() == "frame":
                continue
            texts = [node.name for node in descendants(window)] + [window.name]
            if text in texts:
                print("the error box reads %r" % text)
                return
        time.sleep(0.2)
    sys.exit("FAILED: no box reading %r on the bus" % text)


if __name__ == "__main__":
    if sys.argv[1] == "controls":
        check_controls(sys.argv[2])
    else:
        check_error_box(sys.argv[2])
