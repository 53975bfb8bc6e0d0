#!/usr/bin/python3
"""What a screen reader finds in one application, through AT-SPI.

    atspi_client.py APP tree            every object: role, name, value, description
    atspi_client.py APP set NAME VALUE  sets the value of the slider named NAME
    atspi_client.py APP focused         the object that has the keyboard focus

APP is the application's name on the accessibility bus. The tree prints one
object a line, indented by depth, as tab-separated fields:
role, name, value (sliders: current, minimum, maximum, step; check boxes:
checked or unchecked), description, and its states ("checked", "selected",
"showing", ...) separated by commas.
Exits with 2 when the application is not (yet) on the bus.
"""
import sys

import pyatspi


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def value_of(node):
    if node.getRole() == pyatspi.ROLE_CHECK_BOX:
        return "checked" if node.getState().contains(pyatspi.STATE_CHECKED) else "unchecked"
    try:
        value = node.queryValue()
    except NotImplementedError:
        return ""
    return "%g [%g..%g step %g]" % (value.currentValue, value.minimumValue, value.maximumValue,
                                    value.minimumIncrement)


def line(depth, node):
    states = ",".join(sorted(pyatspi.stateToString(state) for state in node.getState().getStates()))
    fields = [node.getRoleName(), node.name or "", value_of(node), node.description or "", states]
    return "  " * depth + "\t".join(fields)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 1
    app = find_application(argv[1])
    if app is None:
        return 2
    command = argv[2]
    if command == "tree":
        for depth, node in walk(app):
            print(line(depth, node))
        return 0
    if command == "focused":
        for depth, node in walk(app):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print(line(0, node))
        return 0
    if command == "set" and len(argv) == 5:
        for _, node in walk(app):
            if node.getRole() == pyatspi.ROLE_SLIDER and node.name == argv[3]:
                node.queryValue().currentValue = float(argv[4])
                return 0
        print("no slider named %r" % argv[3], file=sys.stderr)
        return 3
    print(__doc__, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
