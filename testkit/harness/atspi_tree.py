# Prints the accessibility tree of one application on the session bus, as
# a screen reader reads it: one object a line, "depth<TAB>role<TAB>name
# <TAB>state,state,...", depth first. Roles given after the application's
# name are printed without what they hold.
import sys

import pyatspi


def walk(accessible, depth, skipped):
    role = accessible.getRoleName()
    states = sorted(pyatspi.stateToString(state) for state in accessible.getState().getStates())
    name = (accessible.name or "").replace("\t", " ").replace("\n", " ")
    print(f"{depth}\t{role}\t{name}\t{','.join(states)}")
    if role in skipped:
        return
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1, skipped)


def main():
    wanted, skipped = sys.argv[1], set(sys.argv[2:])
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == wanted:
            walk(application, 0, skipped)
            return


main()
