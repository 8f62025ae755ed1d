"""Music written as notes, one line of notes a voice, into a recipe that the build synthesises.

    name:    the song's path below the data folder, without extension ("Music/Theme")
    tempo:   beats per minute
    repeat:  how many times the whole tune plays (default 1)
    mix:     sox effects on the sum of the voices ("reverb 40")
    voice N: <instrument> <gain in dB>: notes, each <name><octave>/<beats> ("D4/1", "Bb3/0.5")
             or r/<beats> for a rest; an instrument is a sox synth type ("pluck", "sine")

A note rings for its length and fades over its last part, so that notes never click.
"""

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
FADE_PART = 0.35


def semitones_from_a4(note, where):
    letter, rest = note[0].upper(), note[1:]
    if letter not in NOTE_STEPS or not rest:
        raise ValueError("%s: no note '%s'" % (where, note))
    step = NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return step + 12 * (int(rest) - 4)


def note_chain(instrument, gain, token, beat, where):
    name, _, beats = token.partition("/")
    seconds = float(beats or 1) * beat
    if name == "r":
        return "synth %.4f sine 100 vol 0" % seconds
    fade = seconds * FADE_PART
    return "synth %.4f %s %%%d fade 0 %.4f %.4f gain %s" % (
        seconds, instrument, semitones_from_a4(name, where), seconds, fade, gain)


def expand(record):
    beat = 60.0 / record.number("tempo")
    repeat = int(record.number("repeat", 1))
    lines = ["# Made from the notes of a tune."]
    for key in sorted(k for k in record if k.startswith("voice")):
        head, _, notes = record[key].partition(":")
        instrument, gain = head.split()
        chains = [note_chain(instrument, gain, token, beat, record.where)
                  for token in notes.split() * repeat]
        lines.append(" : ".join(chains))
    if "mix" in record:
        lines.append("mix: " + record["mix"])
    yield record.need("name") + ".music", "\n".join(lines) + "\n"
