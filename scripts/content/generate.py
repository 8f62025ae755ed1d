"""Expands the compact sources of the game's data (".table" files) into the files they stand for.

A table is a run of records separated by blank lines; each line of a record is "key: value".
A record of the single line "template: <name>" chooses the template for the records after it.
A key may repeat inside a record (the rows of a picture); the record keeps every value in order.
A template is a module in templates/ whose expand(record) yields (path, text) pairs, the path
relative to the data folder; a template may also offer finish(records), called once per table
with all its records, for files that sum up a table.
"""

import importlib
import os
import sys

TABLE_EXTENSION = ".table"


class TableError(Exception):
    pass


class Record(dict):
    """A record's values by key, with the place it came from for messages."""

    def __init__(self, where):
        super().__init__()
        self.where = where
        self.repeated = {}
        self.lines = []  # (key, value, where) in the order of the table, for ordered templates

    def every(self, key):
        """Every value of a key that may repeat, in the order of the lines."""
        return self.repeated.get(key, [])

    def need(self, key):
        if key not in self:
            raise TableError("%s: no '%s'" % (self.where, key))
        return self[key]

    def number(self, key, default=None):
        if key not in self and default is not None:
            return default
        try:
            return float(self.need(key))
        except ValueError:
            raise TableError("%s: '%s' is not a number" % (self.where, key))

    def numbers(self, key, default=None):
        if key not in self and default is not None:
            return default
        try:
            return [float(part) for part in self.need(key).replace(",", " ").split()]
        except ValueError:
            raise TableError("%s: '%s' holds something other than numbers" % (self.where, key))


def read_table(path):
    """Answers [(template name, [records])] in the order the table gives them."""
    groups = []
    record = None
    with open(path, encoding="utf-8") as table:
        lines = table.read().splitlines()
    for number, line in enumerate(lines + [""], 1):
        text = line.strip()
        if text.startswith("#"):
            continue
        if not text:
            if record:
                if list(record) == ["template"]:
                    groups.append((record["template"], []))
                elif not groups:
                    raise TableError("%s: a record before any template" % record.where)
                else:
                    groups[-1][1].append(record)
            record = None
            continue
        key, separator, value = text.partition(":")
        if not separator:
            raise TableError("%s:%d: a line without 'key: value'" % (path, number))
        if record is None:
            record = Record("%s:%d" % (path, number))
        record[key.strip()] = value.strip()
        record.repeated.setdefault(key.strip(), []).append(value.strip())
        record.lines.append((key.strip(), value.strip(), "%s:%d" % (path, number)))
    return groups


def find_table(where, relative):
    """The table at the relative path below the content folder that holds the table named in a
    record's place ("<table>:<line>"), found by walking up from that table's folder."""
    folder = os.path.dirname(where.rsplit(":", 1)[0])
    while folder and not os.path.exists(os.path.join(folder, relative)):
        parent = os.path.dirname(folder)
        if parent == folder:
            break
        folder = parent
    return os.path.join(folder, relative)


def expand_table(path):
    """Every (path, text) that the table stands for."""
    outputs = []
    for template_name, records in read_table(path):
        try:
            template = importlib.import_module("templates." + template_name)
        except ModuleNotFoundError:
            raise TableError("%s: no template '%s'" % (path, template_name))
        for record in records:
            outputs.extend(template.expand(record))
        if hasattr(template, "finish"):
            outputs.extend(template.finish(records))
    return outputs


def find_tables(content_folder):
    for folder, folders, files in os.walk(content_folder):
        folders.sort()
        for name in sorted(files):
            if name.endswith(TABLE_EXTENSION):
                yield os.path.join(folder, name)


def generate(content_folder, output_folder):
    """Writes every generated file, leaving files whose text is unchanged alone, so that their
    times still tell what needs rebuilding. Answers the relative paths written or kept."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    produced = {}
    for table in find_tables(content_folder):
        for relative, text in expand_table(table):
            if relative in produced:
                raise TableError("%s: '%s' is made twice" % (table, relative))
            produced[relative] = text
    for relative, text in produced.items():
        target = os.path.join(output_folder, relative)
        data = text.encode("utf-8") if isinstance(text, str) else text
        try:
            with open(target, "rb") as existing:
                if existing.read() == data:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(data)
    # A record taken out of a table takes its files with it.
    for folder, _, files in os.walk(output_folder):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, output_folder) not in produced:
                os.remove(path)
    return sorted(produced)
