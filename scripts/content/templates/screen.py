"""Screens: a playfield layout with its layers, its props and the script that runs it, written a
line an element. The lines of a record are read in order; each element goes into the layer named
last. A record:

    screen:  the layout's name
    folder:  below the data folder (default "Resources/Levels")
    layer:   starts a layer of that name; "Background" is frozen after two draws and hides
             what lies below, so every overlay needs one. Elements before any layer go into
             "Background".
    picture: sequence | x, y [| name]
             a frame sequence prop, its sequence centred on the point
    text:    font | x, y | text [| justify [| width]]
             justify is "left", "center" (default) or "right"; width wraps the text. A text
             that starts with "=" is an object (below) whose value is shown, e.g. "=CExpressionX()"
    button:  label | x, y | actions [| keys [| kind [| properties]]]
             a button of the look "kind" (a button of Resources/buttons.table, default "Button")
             centred on the point; actions run on release; keys (separated by spaces) also
             click it: "enter", "escape", "space" or one character; properties as for a prop,
             e.g. "Disable If=...; Scripted Text=..." (a disabled button shows its normal look
             dimmed); "Class=" names a kind of button in place of CPropButton
    prop:    class | name | x, y [| properties]
             any prop; properties are "Key=value" separated by ";"
    state:   name | actions [| stop]
             a state of the screen's script (held by a prop "<screen> Script" in the last
             layer); the states run in order, each looping over its actions until told
             otherwise, and "stop" ends the script when the state is done
    dialog:  title | text [| width x height]
             a tablet with a title and a text in the middle of a dimmed screen, in the layer
             "Background" (added when the record has none yet)
    choice:  label | actions [| keys [| kind [| properties]]]
             a button in the row at the foot of the last dialog, in the layer named last (one
             of its own after "Background", where hover and press would not show); a row too
             wide for its tablet is refused

Actions are statements separated by ";":
    push NAME, pop, pop all, goto NAME       the playfield stack
    mode MODE                                the game manager's mode ("Idle", "Play Game", ...)
    state NAME, next state                   the screen's script
    wait SECONDS, sound NAME, quit
    select level, unlock next, raise rank    the campaign
    resume, delete suspended                 the current player's suspended game
    input off, input on                      every key and click of the game (switched back on
                                             by itself after 3 s)
    or an object (below) of a statement class
Values of properties may be objects: "CClassName(Key=value; Key=value)" (an owned object),
"[Item=value; Item=value]" (an array, each item under the array's item name), or "{actions}"
(one statement; several run in sequence). Keys are the part of a property's name after
its last "/".

A dialog's tablet is drawn for its size as a sequence "-<screen> Tablet" beside the layout; the
dimming is the sequence "Overlay Shade" of the interface textures.
"""

import os

import art
from generate import TableError, find_table, read_table
from templates.objects import object_text, sequence_properties
from templates.texture import tablet

DEFAULT_FOLDER = "Resources/Levels"
ART_FOLDER = "Resources/Interface/Screens"
BACKGROUND = "Background"
BUTTON_LAYER = "Buttons"
SCREEN_CENTRE = (400, 300)
DEFAULT_DIALOG = (440, 300)
DEFAULT_BUTTON = "Button"
BUTTON_TABLE = os.path.join("Resources", "buttons.table")
BUTTON_FONTS = ("Button Text", "Button Text Over", "Button Text Down")
SMALL_BUTTON_FONTS = ("Small Button Text", "Small Button Text Over", "Small Button Text Down")
BUTTON_TEXT_RISE = 0.62  # of the font's point size, so that a line sits on the button's middle
BUTTON_POINT_SIZE = 20
SMALL_BUTTON_POINT_SIZE = 14
SMALL_BUTTON_HEIGHT = 28  # a look this low or lower writes its label in the small fonts
TITLE_FONT = "Heading"
DIALOG_TEXT_FONT = "Text Dark"
DIALOG_MARGIN = 34
CHOICE_GAP = 4  # pixels at least between two buttons of a dialog's row
WRAPPED_LINE_GAP = 6  # pixels between wrapped lines
DISABLED_FONT = "Button Text Disabled"
SMALL_DISABLED_FONT = "Small Button Text Disabled"
DISABLED_TINT = "150,138,120,255"  # the normal look, dimmed
ENTER_SOUND = "UI/Button Over"
RELEASE_SOUND = "UI/Button Action"
JUSTIFY = {"left": "Justify Left", "center": "Justify Center", "right": "Justify Right"}
KEYS = {"enter": "Enter Key Will Cause Release=1", "escape": "Esc Key Will Cause Release=1",
        "space": "Space Key Will Cause Release=1"}

STATEMENTS = {
    "push": ("CStatementPushPlayfieldLayout", "Playfield To Push"),
    "goto": ("CStatementGotoPlayfieldLayout", "Playfield"),
    "mode": ("CStatementSetGameManagerMode", "Mode To Set"),
    "state": ("CStatementGotoNamedState", "State Name"),
    "sound": ("CStatementPlayAudio", "Which Audio"),
}
PHRASES = {
    "pop": ("CStatementPopPlayfieldLayout", []),
    "pop all": ("CStatementPopPlayfieldLayout", ["Pop Everything=1"]),
    "next state": ("CStatementGotoNextState", []),
    "quit": ("CStatementExitGame", []),
    "select level": ("CStatementSelectLevelForPlay", []),
    "unlock next": ("CStatementUnlockNextLevel", []),
    "raise rank": ("CStatementIncreaseRankIfNextLevelIsLocked", []),
    "resume": ("CStatementResumeCurrentPlayersSuspendedGame", []),
    "delete suspended": ("CStatementDeleteCurrentPlayersSuspendedGame", []),
    "input off": ("CStatementDisableAllInput", []),
    "input on": ("CStatementEnableAllInput", []),
}


def split_top(text, separator):
    """Splits at the separator where no bracket is open."""
    parts, depth, current = [], 0, ""
    for character in text:
        if character in "({[":
            depth += 1
        elif character in ")}]":
            depth -= 1
        if character == separator and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += character
    if current.strip():
        parts.append(current.strip())
    return parts


def object_lines(text, where):
    """"CClass(Key=value; ...)" as (class, [lines])."""
    name, bracket, rest = text.partition("(")
    if not bracket or not rest.endswith(")"):
        raise TableError("%s: '%s' is not an object" % (where, text))
    return name.strip(), property_lines(rest[:-1], where)


def property_lines(text, where):
    lines = []
    for pair in split_top(text, ";"):
        key, equals, value = pair.partition("=")
        if not equals:
            raise TableError("%s: '%s' is not Key=value" % (where, pair))
        lines.append(value_line(key.strip(), value.strip(), where))
    return lines


def value_line(key, value, where):
    if value.startswith("{") and value.endswith("}"):
        return statement_line(key, action_objects(value[1:-1], where))
    if value.startswith("[") and value.endswith("]"):
        return (key, "Array", property_lines(value[1:-1], where))
    if value[:1] == "C" and value.endswith(")") and "(" in value:
        kind, inner = object_lines(value, where)
        return (key, kind, inner)
    return "%s=%s" % (key, value)


def action_objects(text, where):
    """[(class, [lines])] of the actions."""
    actions = []
    for action in split_top(text, ";"):
        word, _, argument = action.partition(" ")
        if action in PHRASES:
            kind, lines = PHRASES[action]
            actions.append((kind, list(lines)))
        elif word in STATEMENTS and argument:
            kind, key = STATEMENTS[word]
            actions.append((kind, ["%s=%s" % (key, argument.strip())]))
        elif word == "wait" and argument:
            actions.append(("CStatementWait", [
                ("Time To Wait", "CExpressionNumber", ["Value=" + argument.strip()])]))
        elif action.startswith("C") and action.endswith(")"):
            actions.append(object_lines(action, where))
        else:
            raise TableError("%s: no action '%s'" % (where, action))
    return actions


def statement_line(key, actions):
    """One statement for a property: the action itself, or a sequence of them."""
    if len(actions) == 1:
        kind, lines = actions[0]
        return (key, kind, lines)
    return (key, "CStatementSequence",
            [("Statements", "Array", [("Statement", kind, lines) for kind, lines in actions])])


def point(text, where):
    try:
        x, y = (int(float(part)) for part in text.replace(",", " ").split())
    except ValueError:
        raise TableError("%s: '%s' is not a point x, y" % (where, text))
    return x, y


def fields(value, least, where):
    parts = [part.strip() for part in value.split("|")]
    if len(parts) < least:
        raise TableError("%s: '%s' needs %d fields separated by '|'" % (where, value, least))
    return parts


def prop(kind, name, at, lines):
    head = ["Name=" + name] if name else []
    return ("Set Piece", kind, head + ["Initial Position=%d,%d" % at] + lines)


def picture(sequence, at, name=""):
    return prop("CPropFrameSequence", name, at, ["Frame Sequence=" + sequence])


def text_prop(font, at, text, justify, width, where):
    lines = ["Font=" + font, "Text Justification=" + JUSTIFY.get(justify or "center", "")]
    if not lines[1].endswith(("Left", "Center", "Right")):
        raise TableError("%s: no justification '%s'" % (where, justify))
    if text.startswith("="):
        kind, inner = object_lines(text[1:], where)
        lines.append(("Scripted Text", kind, inner))
    else:
        lines.append("Display Text=" + text)
    if width:
        # Wrapped lines get room for the descenders of the line above.
        lines += ["Max Text Width=%d" % int(width), "Allow Text Wrapping=1",
                  "Extra Line Height=%d" % WRAPPED_LINE_GAP]
    return prop("CPropText", "", at, lines)


def button_sizes(where):
    """The buttons' sizes by name, from the buttons' own table."""
    sizes = {}
    for _, records in read_table(find_table(where, BUTTON_TABLE)):
        for record in records:
            width, height = (int(x) for x in record.numbers("size"))
            sizes[record.need("name")] = (width, height)
    return sizes


def button(label, at, actions, keys, kind, sizes, where, properties=""):
    if kind not in sizes:
        raise TableError("%s: no button '%s'" % (where, kind))
    width, height = sizes[kind]
    half_w, half_h = width // 2, height // 2
    small = height <= SMALL_BUTTON_HEIGHT
    fonts = SMALL_BUTTON_FONTS if small else BUTTON_FONTS
    rise = -round((SMALL_BUTTON_POINT_SIZE if small else BUTTON_POINT_SIZE) * BUTTON_TEXT_RISE)
    lines = ["Polygon=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d" % (-half_w, -half_h, half_w, -half_h, half_w,
                                                       half_h, -half_w, half_h, -half_w, -half_h),
             "Button Text=" + label, "Horizontal Justification=Justify Center"]
    for font, state, offset in zip(fonts, ("Normal", "Over", "Press"), (rise, rise, rise + 1)):
        prefix = {"Normal": "Normal Text", "Over": "Mouse Over Text",
                  "Press": "Mouse Pressed Text"}[state]
        lines += ["%s Font=%s" % (prefix, font), "%s Offset=0,%d" % (prefix, offset)]
    lines += ["Normal Sequence=%s Normal" % kind, "Over Sequence=%s Over" % kind,
              "Press Sequence=%s Down" % kind, "Disabled Sequence=%s Normal" % kind,
              "Disabled Color=" + DISABLED_TINT,
              "Disabled Text Font=" + (SMALL_DISABLED_FONT if small else DISABLED_FONT),
              "Enter Sound=" + ENTER_SOUND, "Release Sound=" + RELEASE_SOUND]
    for key in keys.split():
        if key in KEYS:
            lines.append(KEYS[key])
        elif len(key) == 1:
            lines.append("Custom Key That Will Cause Release=" + key)
        else:
            raise TableError("%s: no key '%s'" % (where, key))
    lines.append(statement_line("Mouse Left Released", action_objects(actions, where)))
    kind, rest = button_class(properties)
    return prop(kind, label, at, lines + property_lines(rest, where))


def button_class(properties):
    """The class a button's "Class=" property names (a kind of CPropButton), and the others."""
    kind, rest = "CPropButton", []
    for pair in split_top(properties, ";"):
        key, _, value = pair.partition("=")
        if key.strip() == "Class":
            kind = value.strip()
        else:
            rest.append(pair)
    return kind, "; ".join(rest)


def dialog_size(parts, where):
    if len(parts) < 3 or not parts[2]:
        return DEFAULT_DIALOG
    try:
        width, height = (int(x) for x in parts[2].lower().split("x"))
    except ValueError:
        raise TableError("%s: '%s' is not width x height" % (where, parts[2]))
    return width, height


class Screen:
    def __init__(self, record):
        self.name = record.need("screen")
        self.layers = []  # [name, [props]]
        self.states = []
        self.dialogs = []  # (size, [choices]) in order
        self.sizes = None
        self.record = record

    def layer(self, name=None):
        if name is not None or not self.layers:
            self.layers.append([name or BACKGROUND, []])
        return self.layers[-1][1]

    def add(self, key, value, where):
        if key == "layer":
            self.layer(value)
        elif key == "picture":
            parts = fields(value, 2, where)
            self.layer().append(picture(parts[0], point(parts[1], where),
                                        parts[2] if len(parts) > 2 else ""))
        elif key == "text":
            parts = fields(value, 3, where) + ["", ""]
            self.layer().append(text_prop(parts[0], point(parts[1], where), parts[2], parts[3],
                                          parts[4], where))
        elif key == "button":
            parts = fields(value, 3, where) + ["", "", ""]
            self.layer().append(button(parts[0], point(parts[1], where), parts[2], parts[3],
                                       parts[4] or DEFAULT_BUTTON, self.button_sizes(where),
                                       where, parts[5]))
        elif key == "prop":
            parts = fields(value, 3, where) + [""]
            self.layer().append(prop(parts[0], parts[1], point(parts[2], where),
                                     property_lines(parts[3], where)))
        elif key == "state":
            parts = fields(value, 2, where) + [""]
            if parts[2] not in ("", "stop"):
                raise TableError("%s: a state ends with 'stop' or nothing" % where)
            self.states.append((parts[0], action_objects(parts[1], where), parts[2] == "stop"))
        elif key == "dialog":
            self.dialog(fields(value, 2, where), where)
        elif key == "choice":
            if not self.dialogs:
                raise TableError("%s: a choice before any dialog" % where)
            parts = fields(value, 2, where) + ["", "", ""]
            self.dialogs[-1][2].append((parts, where, self.button_layer()))
        elif key not in ("screen", "folder"):
            raise TableError("%s: no key '%s' for a screen" % (where, key))

    def button_layer(self):
        """The layer named last; a frozen "Background" would not show a button's hover and press
        looks, so there a layer of its own follows it."""
        if self.layer() is self.background():
            self.layer(BUTTON_LAYER)
        return self.layer()

    def background(self):
        return next((props for name, props in self.layers if name == BACKGROUND), None)

    def button_sizes(self, where):
        if self.sizes is None:
            self.sizes = button_sizes(where)
        return self.sizes

    def dialog(self, parts, where):
        width, height = dialog_size(parts, where)
        if not any(name == BACKGROUND for name, _ in self.layers):
            self.layers.insert(0, [BACKGROUND, []])
        props = next(props for name, props in self.layers if name == BACKGROUND)
        top = SCREEN_CENTRE[1] - height // 2
        props.append(picture("Overlay Shade", SCREEN_CENTRE))
        props.append(picture(self.tablet_name(), SCREEN_CENTRE))
        props.append(text_prop(TITLE_FONT, (SCREEN_CENTRE[0], top + DIALOG_MARGIN), parts[0],
                               "center", "", where))
        if parts[1]:
            props.append(text_prop(DIALOG_TEXT_FONT,
                                   (SCREEN_CENTRE[0], top + DIALOG_MARGIN + 52), parts[1],
                                   "center", str(width - 2 * DIALOG_MARGIN - 16), where))
        self.dialogs.append(((width, height), props, []))

    def tablet_name(self):
        return "%s Tablet" % self.name

    def lay_out_choices(self):
        for (width, height), _, choices in self.dialogs:
            if not choices:
                continue
            bottom = SCREEN_CENTRE[1] + height // 2
            step = (width - 2 * DIALOG_MARGIN) / len(choices)
            left = SCREEN_CENTRE[0] - width / 2 + DIALOG_MARGIN
            for index, (parts, where, layer) in enumerate(choices):
                kind = parts[3] or DEFAULT_BUTTON
                sizes = self.button_sizes(where)
                if sizes.get(kind, (0, 0))[0] + CHOICE_GAP > step:
                    raise TableError("%s: the row of %d choices needs a wider tablet than %d"
                                     % (where, len(choices), width))
                at = (round(left + step * (index + 0.5)),
                      bottom - DIALOG_MARGIN - sizes.get(kind, (0, 44))[1] // 2)
                layer.append(button(parts[0], at, parts[1], parts[2], kind, sizes, where,
                                    parts[4]))

    def script_prop(self):
        states = []
        for name, actions, stop in self.states:
            lines = ["Name=" + name]
            if stop:
                lines.append("When Done Goto=Stop When Done")
            lines.append(("Statements", "Array",
                          [("Statement", kind, inner) for kind, inner in actions]))
            states.append(("State", "CState", lines))
        return ("Set Piece", "CProp", ["Name=%s Script" % self.name, "Initial Position=0,0",
                                       ("Script", "CScript", [("States", "Array", states)])])

    def layout_text(self):
        self.lay_out_choices()
        if self.states:
            self.layer().append(self.script_prop())
        layers = [("Layer", "CPlayfieldLayer", ["Name=" + name, ("Set Pieces", "Array", props)])
                  for name, props in self.layers]
        return object_text("CPlayfieldLayout", ["Name=" + self.name,
                                                ("Layers", "Array", layers)])

    def art(self):
        for (width, height), _, _ in self.dialogs[:1]:
            folder = "%s/-%s/" % (ART_FOLDER, self.tablet_name())
            yield folder + "Properties.txt", sequence_properties()
            yield folder + "Tablet.svg", art.document(
                width, height, tablet(width, height, 0),
                art.stone_defs(frequency=0.05, seed=5, relief=2))


def expand(record):
    screen = Screen(record)
    for key, value, where in record.lines:
        screen.add(key, value, where)
    if len(screen.dialogs) > 1:
        raise TableError("%s: a screen holds one dialog" % record.where)
    folder = record.get("folder", DEFAULT_FOLDER)
    yield "%s/%s.PlayfieldLayout" % (folder, screen.name), screen.layout_text()
    yield from screen.art()
