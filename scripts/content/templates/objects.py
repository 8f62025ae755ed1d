"""Writing the game's object files: a class line, then braces around "Name=value" lines."""


def object_text(class_name, lines):
    """lines are "Name=value" texts, or (name, class, [lines]) for a held object, or
    (name, "Array", [items]) for an array whose items are such tuples or texts."""
    return "\r\n".join([class_name] + _block(lines, "")) + "\r\n"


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
