"""Writing the game's object files: a class line, then braces around "Name=value" lines."""


def object_text(class_name, lines, indent=""):
    """lines are "Name=value" texts, or (name, class, [lines]) for a held object, or
    (name, "Array", [items]) for an array whose items are such tuples or texts."""
    out = [indent + class_name, indent + "{"]
    for line in lines:
        if isinstance(line, str):
            out.append(indent + "\t" + line)
        else:
            name, kind, inner = line
            out.append("%s\t%s=%s" % (indent, name, kind))
            out.extend(_block(kind, inner, indent + "\t"))
    out.append(indent + "}")
    return "\r\n".join(out) + ("\r\n" if not indent else "")


def _block(kind, inner, indent):
    out = [indent + "{"]
    for item in inner:
        if isinstance(item, str):
            out.append(indent + "\t" + item)
        else:
            name, item_kind, item_lines = item
            out.append("%s\t%s=%s" % (indent, name, item_kind))
            out.extend(_block(item_kind, item_lines, indent + "\t"))
    out.append(indent + "}")
    return out


def sequence_properties(*lines):
    return object_text("CSequence", list(lines))
