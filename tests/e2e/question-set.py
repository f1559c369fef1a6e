# Reads the running question set window over the AT-SPI bus, as a screen reader does.
#   question-set.py rows N                  the table shows N rows
#   question-set.py cell ROW FILE QUESTION STATE
#                                           the row's file, question and state cells read so
#   question-set.py where ROW COLUMN        the middle of a cell, on the screen
#   question-set.py where header COLUMN     the middle of a column's header, on the screen
import sys
import time

import pyatspi

QUESTION, STATE, FILE = 2, 5, 1


def table(timeout=20):
    """The table of questions on the bus."""
    until = time.time() + timeout
    while time.time() < until:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "tarnel-questions":
                continue
            found = pyatspi.findDescendant(
                app, lambda node: node is not None and node.getRoleName() == "table"
                and node.name == "Otázky sady")
            if found is not None:
                return found.queryTable()
        time.sleep(0.2)
    sys.exit("FAILED: the table of questions is not on the accessibility bus")


def cell(grid, row, column):
    return grid.getAccessibleAt(row, column).name


def wait_for(what, check, timeout=20):
    until = time.time() + timeout
    while True:
        result = check()
        if result is True:
            return
        if time.time() > until:
            sys.exit("FAILED: %s: %s" % (what, result))
        time.sleep(0.2)


def middle(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return "%d %d" % (box.x + box.width // 2, box.y + box.height // 2)



if __name__ == "__main__":
    if sys.argv[1] == "where":
        grid = table()
        if sys.argv[2] == "header":
            print(middle(grid.getColumnHeader(int(sys.argv[3]))))
        else:
            print(middle(grid.getAccessibleAt(int(sys.argv[2]), int(sys.argv[3]))))
    elif sys.argv[1] == "rows":
        wanted = int(sys.argv[2])
        wait_for("rows", lambda: table().nRows == wanted or "%d rows" % table().nRows)
        print("the table shows %d rows" % wanted)
    else:
        row, wanted = int(sys.argv[2]), tuple(sys.argv[3:6])

        def read():
            grid = table()
            seen = (cell(grid, row, FILE), cell(grid, row, QUESTION), cell(grid, row, STATE))
            return seen == wanted or repr(seen)
        wait_for("row %d" % row, read)
        print("row %d reads %r" % (row, wanted))

