#!/usr/bin/env python3
"""Builds the game's data folder from content/.

    build_data.py <content folder> <data folder> <work folder>

Sources are taken by extension; everything else is copied as it stands:
    .table   compact sources, expanded by generate.py into the work folder first
    .svg     rasterised into a TGA of the same name
    .sound   sox effect chains, one voice a line, mixed into a 16-bit WAV
    .music   the same, encoded as Ogg Vorbis
    .font    "package:" and "file:", a TrueType file copied out of an installed package,
             whose licence goes into the credits
    .credits the head of a credits file, followed by the licences of every font
Only outputs older than their source (or than these scripts) are rebuilt, and outputs that an
earlier run made but no source makes any more are removed. Every tool runs reproducibly: the
same sources give the same bytes. A run that finds the sources, the scripts and the outputs as
the last build left them (by name, size and time) ends at once.
"""

import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

import generate
import tga

SAMPLE_RATE = "22050"
MUSIC_RATE = "44100"
OGG_SERIAL = "1"
OGG_QUALITY = "4"
WORKERS = 3
MANIFEST = "built-files.txt"
STAMP = "built-state.txt"
SKIPPED = {"README.md"}
TOOLS = [os.path.abspath(__file__), os.path.abspath(tga.__file__),
         os.path.abspath(generate.__file__)]
SCRIPTS_FOLDER = os.path.dirname(os.path.abspath(__file__))


class BuildError(Exception):
    pass


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        raise BuildError("%s failed: %s" % (command[0], result.stderr.decode(errors="replace")))
    return result.stdout


def write_atomically(target, data):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    temporary = target + ".part"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, target)


def rasterise(source, target):
    png = run(["rsvg-convert", "--format=png", source])
    try:
        write_atomically(target, tga.png_to_tga(png))
    except tga.ImageError as error:
        raise BuildError("%s: %s" % (source, error))


MIX_PREFIX = "mix:"


def voices_of(source):
    """The voices of a recipe, and the effects of the line "mix: ..." that act on their sum."""
    with open(source, encoding="utf-8") as recipe:
        lines = [line.strip() for line in recipe.read().splitlines()]
    lines = [line for line in lines if line and not line.startswith("#")]
    mixing = [line[len(MIX_PREFIX):].split() for line in lines if line.startswith(MIX_PREFIX)]
    voices = [line.split() for line in lines if not line.startswith(MIX_PREFIX)]
    if not voices:
        raise BuildError("%s: no voice" % source)
    return voices, [effect for line in mixing for effect in line]


def synthesise(source, target, rate):
    """Each voice is made alone, then the voices are mixed; sox -R keeps the dither repeatable."""
    with tempfile.TemporaryDirectory() as work:
        parts = []
        voices, mixing = voices_of(source)
        for number, voice in enumerate(voices):
            part = os.path.join(work, "voice%d.wav" % number)
            run(["sox", "-R", "-n", "-r", rate, "-c", "1", "-b", "16", part] + voice)
            parts.append(part)
        mixed = os.path.join(work, "mixed.wav")
        if len(parts) == 1 and not mixing:
            shutil.copyfile(parts[0], mixed)
        else:
            inputs = ["-m"] + parts if len(parts) > 1 else parts
            run(["sox", "-R"] + inputs + ["-b", "16", mixed] + mixing)
        if target.endswith(".ogg"):
            encoded = os.path.join(work, "encoded.ogg")
            run(["oggenc", "--quiet", "--serial", OGG_SERIAL, "-q", OGG_QUALITY, "-o", encoded,
                 mixed])
            mixed = encoded
        with open(mixed, "rb") as made:
            write_atomically(target, made.read())


def read_font_recipe(source):
    values = {}
    with open(source, encoding="utf-8") as recipe:
        for line in recipe:
            key, _, value = line.partition(":")
            if value.strip():
                values[key.strip()] = value.strip()
    if "package" not in values or "file" not in values:
        raise BuildError("%s: needs 'package:' and 'file:'" % source)
    return values


def package_file(package, name):
    """The installed file of the package whose file name is the one given."""
    listing = run(["dpkg", "-L", package]).decode().splitlines()
    for path in listing:
        if os.path.basename(path) == name and os.path.isfile(path):
            return path
    raise BuildError("package %s has no file %s" % (package, name))


def copy_font(source, target):
    recipe = read_font_recipe(source)
    with open(package_file(recipe["package"], recipe["file"]), "rb") as font:
        write_atomically(target, font.read())


def write_credits(source, target, font_recipes):
    with open(source, encoding="utf-8") as head:
        text = head.read().rstrip("\n") + "\n"
    packages = sorted({read_font_recipe(recipe)["package"] for recipe in font_recipes})
    for package in packages:
        with open(package_file(package, "copyright"), encoding="utf-8") as licence:
            # "&" sets the heading in the credits' second font.
            text += "\n\n&Fonts from the Debian package %s\n\n%s" % (package, licence.read())
    write_atomically(target, text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8"))


# The settings of a picture that stands alone, all defaults, as the game writes them.
FRAME_DESCRIPTION = b"CStandAloneFrame\r\n{\r\n}\r\n"


def write_frame_description(source, target):
    write_atomically(target, FRAME_DESCRIPTION)


def copy_file(source, target):
    with open(source, "rb") as original:
        write_atomically(target, original.read())


def list_sources(folder):
    for root, folders, files in os.walk(folder):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            yield os.path.relpath(path, folder), path


def plan(sources, font_recipes):
    """Answers {output path: (action, source, extra dependencies)}."""
    jobs = {}
    for relative, path in sources:
        stem, extension = os.path.splitext(relative)
        extension = extension.lower()
        if relative in SKIPPED or extension == generate.TABLE_EXTENSION:
            continue
        if extension == ".svg":
            job = (stem + ".TGA", rasterise, [])
        elif extension == ".sound":
            job = (stem + ".wav", lambda s, t: synthesise(s, t, SAMPLE_RATE), [])
        elif extension == ".music":
            job = (stem + ".ogg", lambda s, t: synthesise(s, t, MUSIC_RATE), [])
        elif extension == ".font":
            job = (stem + ".ttf", copy_font, [])
        elif extension == ".credits":
            job = (stem + ".txt", lambda s, t: write_credits(s, t, font_recipes), font_recipes)
        else:
            job = (relative, copy_file, [])
        output, action, extra = job
        if output in jobs:
            raise BuildError("%s is made from two sources" % output)
        jobs[output] = (action, path, extra)
    # A picture that stands alone (outside a sequence's "-" folder) has its settings in a text
    # file beside it, which the game writes at its first start when the data has none.
    for output, (_, path, _) in sorted(jobs.items()):
        stem, extension = os.path.splitext(output)
        folders = os.path.dirname(output).split(os.sep)
        if (extension == ".TGA" and folders[0] == "Resources"
                and not any(folder.startswith("-") for folder in folders)
                and stem + ".txt" not in jobs):
            jobs[stem + ".txt"] = (write_frame_description, path, [])
    return jobs


def is_stale(target, dependencies):
    try:
        made = os.path.getmtime(target)
    except OSError:
        return True
    return any(os.path.getmtime(dependency) > made for dependency in dependencies)


def file_digest(path):
    try:
        with open(path, "rb") as made:
            return hashlib.sha256(made.read()).hexdigest()
    except OSError:
        return None


def read_manifest(manifest_path):
    """Answers {output: digest of what the build wrote, or None for an old manifest}."""
    try:
        with open(manifest_path, encoding="utf-8") as manifest:
            lines = manifest.read().splitlines()
    except OSError:
        return {}
    recorded = {}
    for line in lines:
        name, _, digest = line.partition("\t")
        recorded[name] = digest or None
    return recorded


def keep_if_edited(data_folder, relative, recorded):
    """A file changed since the build wrote it (saved from the level editor) is moved aside
    as <name>.edited, never overwritten or removed; answers the kept path or None."""
    target = os.path.join(data_folder, relative)
    written = recorded.get(relative)
    current = file_digest(target)
    if written is None or current is None or current == written:
        return None
    kept = target + ".edited"
    number = 1
    while os.path.exists(kept):
        number += 1
        kept = "%s.edited%d" % (target, number)
    os.replace(target, kept)
    print("game data: %s was changed after it was built; your version is kept as %s"
          % (relative, os.path.relpath(kept, data_folder)))
    return kept


def remove_stale_outputs(data_folder, recorded, outputs):
    for relative in sorted(set(recorded) - set(outputs)):
        if keep_if_edited(data_folder, relative, recorded):
            continue
        try:
            os.remove(os.path.join(data_folder, relative))
        except OSError:
            continue
        remove_empty_folders(data_folder, os.path.dirname(relative))


def remove_empty_folders(data_folder, relative):
    """Removes the folder and its parents while they are empty: an emptied "-" folder would
    still name a sequence, one without frames."""
    while relative:
        try:
            os.rmdir(os.path.join(data_folder, relative))
        except OSError:
            return
        relative = os.path.dirname(relative)


def write_manifest(data_folder, manifest_path, outputs):
    lines = []
    for name in sorted(outputs):
        lines.append("%s\t%s\n" % (name, file_digest(os.path.join(data_folder, name)) or ""))
    write_atomically(manifest_path, "".join(lines).encode())


def file_state(path):
    try:
        status = os.stat(path)
    except OSError:
        return "%s -" % path
    return "%s %d %d %d" % (path, status.st_size, status.st_mtime_ns, status.st_ino)


def build_state(content_folder, data_folder, work_folder):
    """What the last build's result depends on, as one digest: every file of the content and
    of these scripts (templates included), and every output of the manifest as it lies now."""
    lines = [os.path.abspath(folder) for folder in (content_folder, data_folder, work_folder)]
    for folder in (content_folder, SCRIPTS_FOLDER):
        lines += [file_state(path) for _, path in list_sources(folder)
                  if "__pycache__" not in path]
    manifest_path = os.path.join(work_folder, MANIFEST)
    lines.append(file_state(manifest_path))
    lines += [file_state(os.path.join(data_folder, name)) for name in read_manifest(manifest_path)]
    return hashlib.sha256("\n".join(lines).encode()).hexdigest()


def read_stamp(stamp_path):
    """Answers (digest, count of files) of the last build, or (None, 0)."""
    try:
        with open(stamp_path, encoding="utf-8") as stamp:
            digest, count = stamp.read().split()
        return digest, int(count)
    except (OSError, ValueError):
        return None, 0


def main(content_folder, data_folder, work_folder):
    stamp_path = os.path.join(work_folder, STAMP)
    digest, count = read_stamp(stamp_path)
    if digest is not None and digest == build_state(content_folder, data_folder, work_folder):
        print("game data: %d files, 0 rebuilt" % count)
        return
    # A build that stops half way leaves no stamp behind.
    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    generated_folder = os.path.join(work_folder, "generated")
    generate.generate(content_folder, generated_folder)
    sources = list(list_sources(content_folder)) + list(list_sources(generated_folder))
    font_recipes = sorted(path for _, path in sources if path.endswith(".font"))
    jobs = plan(sources, font_recipes)
    manifest_path = os.path.join(work_folder, MANIFEST)
    recorded = read_manifest(manifest_path)
    stale = [(output, job) for output, job in sorted(jobs.items())
             if is_stale(os.path.join(data_folder, output), [job[1]] + job[2] + TOOLS)]
    for output, _ in stale:
        keep_if_edited(data_folder, output, recorded)
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        futures = {pool.submit(action, source, os.path.join(data_folder, output)): output
                   for output, (action, source, _) in stale}
        failures = []
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except (BuildError, OSError) as error:
                failures.append("%s: %s" % (futures[future], error))
    if failures:
        raise BuildError("\n".join(sorted(failures)))
    remove_stale_outputs(data_folder, recorded, jobs)
    write_manifest(data_folder, manifest_path, jobs)
    write_atomically(stamp_path, ("%s %d\n" % (build_state(content_folder, data_folder, work_folder),
                                               len(jobs))).encode())
    print("game data: %d files, %d rebuilt" % (len(jobs), len(stale)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    try:
        main(*sys.argv[1:])
    except (BuildError, generate.TableError) as error:
        sys.exit("game data: %s" % error)
