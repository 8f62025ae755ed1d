"""Writing the game's object files: a class line, then braces around "Name=value" lines."""


def object_text(class_name, lines):
    """lines are "Name=value" texts, or (name, class, [lines]) for a held object, or
    (name, "Array", [items]) for an array whose items are such tuples or texts."""
    return "\r\n".join([class_name] + _block(lines, "")) + "\r\n"


def counted(items):
    """An array's items as the game writes them: a count line before two or more."""
    return (["Item Count=%d" % len(items)] if len(items) >= 2 else []) + items


def object_text_with_ids(class_name, lines):
    """object_text in the form with object identities that the game writes for an object that
    holds no other: the top object numbered 1, the place of the list of referenced objects (the
    byte where it starts) at the head, and that list empty."""
    def text(location):
        head = ["Referenced Object List Location=0x%08X" % location, "Object ID=0x00000001"]
        return object_text(class_name, head + list(lines))
    start = len(text(0))
    return text(start) + "\r\n".join(["Referenced Objects", "{", "\t0", "}"]) + "\r\n"


def _block(lines, indent):
    out = [indent + "{"]
    for line in lines:
        if isinstance(line, str):
            out.append(indent + "\t" + line)
        else:
            name, kind, inner = line
            out.append("%s\t%s=%s" % (indent, name, kind))
            out.extend(_block(inner, indent + "\t"))
    out.append(indent + "}")
    return out


def sequence_properties(*lines):
    return object_text("CSequence", list(lines))
