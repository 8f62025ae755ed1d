"""Worms and the stomper that squashes them. A record is one of:

  a worm kind (an object of the worm library, "Resources/Worms"):
    kind:    the kind's name
    any other key is one of the kind's properties, written as it stands ("Move Rate: 2.5"), in
             the order in which the game writes them, whatever the order of the record

  the stomper's pictures:
    stomper: the name of its sequence; "<name> Squish" and "<name> Splinter" are its effects

The kinds draw with the sequences they name; the default ones, "Default Snake Body", "Default
Snake Head" and "Default Snake Tail", are drawn once for the table: a band of carved sandstone
ringed with gold, a head with lapis eyes whose jaw works, and a tapering tail. Sprites look along
+x with their hot spot at their centre; the body strip runs along x, its height is the band's
thickness.
"""

import math

import art
from generate import TableError
from templates.objects import object_text, sequence_properties

LOOK = "Default Snake"
BODY_LENGTH = 32
BODY_THICKNESS = 16
BODY_FRAMES = 4
HEAD_SIZE = 26
TAIL_LENGTH = 28
TAIL_HEIGHT = BODY_THICKNESS + 2
STOMPER_SIZE = 64
SQUISH_SIZE = 56
# A worm kind's properties in the order in which the game writes them.
PROPERTIES = [
    "Move Rate", "Spawn Length", "Spawn Sound", "Spawn Particles", "Body Texture", "Curvature",
    "Color", "Grow Rate", "Max Change Rate", "Max Length", "Split at Max Length",
    "Prop To Generate at Split", "Split Sound", "Split Particles", "When he Eat", "Time to Eat",
    "Growth After Eating", "Eating Sound", "Eating Sound Period", "Eating Particles",
    "Eating Particles Period", "Finish Eating Sound", "Finish Eating Particles",
    "Head Dies When Cut", "Tail Dies When Cut", "Dies When Trapped", "Fills Primitive on Death",
    "Death Sound", "Death Particles", "Min Length", "Spawn at Head When Squished", "Squish Sound",
    "Squish Particles", "Head Sequence Index", "Eating Sequence Index", "Tail Sequence Index",
    "Max Body Angle Change Rate", "Eat Point To Neck Distance",
]
SQUISH_FRAMES = 6
SPLINTER_SIZE = 72
SPLINTER_FRAMES = 5
OUTLINE = 'stroke="%s" stroke-width="1.2" stroke-linejoin="round"' % art.INK


def body_frame(index):
    """A round band lit from above, a gold ring and a lapis scale that move along with the
    frames, so that the body seems to ripple as it crawls."""
    shift = index * BODY_LENGTH / BODY_FRAMES
    parts = ['<rect width="%d" height="%d" fill="url(#round)"/>' % (BODY_LENGTH, BODY_THICKNESS)]
    for offset in (-BODY_LENGTH, 0):
        x = shift + offset
        parts.append('<rect x="%s" y="0" width="5" height="%d" fill="url(#goldRing)"/>'
                     % (art.number(x), BODY_THICKNESS))
        parts.append('<ellipse cx="%s" cy="%g" rx="2.6" ry="2" fill="url(#lapis)" '
                     'stroke="%s" stroke-width="0.5"/>'
                     % (art.number(x + 18), BODY_THICKNESS / 2, art.LAPIS[3]))
    parts.append('<rect width="%d" height="1.2" fill="%s" opacity="0.7"/>'
                 % (BODY_LENGTH, art.INK))
    parts.append('<rect y="%g" width="%d" height="1.2" fill="%s" opacity="0.7"/>'
                 % (BODY_THICKNESS - 1.2, BODY_LENGTH, art.INK))
    defs = ('<linearGradient id="round" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.35" stop-color="%s"/>'
            '<stop offset="0.75" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>'
            '<linearGradient id="goldRing" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.4" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>'
            % (art.SANDSTONE[0], art.SANDSTONE[1], art.SANDSTONE[2], art.SANDSTONE[3],
               art.GOLD[0], art.GOLD[1], art.GOLD[3]))
    return art.document(BODY_LENGTH, BODY_THICKNESS, "\n".join(parts), defs)


def head_frame(open_jaw):
    """Looking along +x: a sandstone head with a gold crest, two lapis eyes, and a jaw that
    opens in the second frame."""
    c = HEAD_SIZE / 2
    jaw = ('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s"/>'
           % (art.number(c + 4), art.number(c), art.number(HEAD_SIZE - 1), art.number(c - 4),
              art.number(HEAD_SIZE - 1), art.number(c + 4), art.INK)) if open_jaw else (
        '<path d="M%s,%s H%s" stroke="%s" stroke-width="1.2"/>'
        % (art.number(c + 5), art.number(c), art.number(HEAD_SIZE - 2), art.INK))
    body = [
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#sand)" %s/>'
        % (art.number(c), art.number(c), art.number(c - 1.5), art.number(c - 4.5), OUTLINE),
        '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="url(#gold)" stroke-width="3.2" '
        'stroke-linecap="round"/>'
        % (art.number(c - 4), art.number(4.5), art.number(c - 7), art.number(c),
           art.number(c - 4), art.number(HEAD_SIZE - 4.5)),
        jaw,
    ]
    for side in (-1, 1):
        body.append('<circle cx="%s" cy="%s" r="2.4" fill="url(#lapis)" stroke="%s" '
                    'stroke-width="0.8"/>'
                    % (art.number(c + 3), art.number(c + side * 4.2), art.INK))
        body.append('<circle cx="%s" cy="%s" r="0.7" fill="#ffffff"/>'
                    % (art.number(c + 2.4), art.number(c + side * 4.2 - 0.8)))
    return art.document(HEAD_SIZE, HEAD_SIZE, "\n".join(body))


def tail():
    """A taper whose tip, at -x, trails behind the band; its wide half, as thick as the band,
    lies under the band's end, and a gold ring marks where they meet."""
    c = TAIL_HEIGHT / 2
    middle = TAIL_LENGTH / 2
    body = ('<path d="M1,%s C%s,%s %s,1 %s,1 H%d V%d H%s C%s,%d %s,%s 1,%s Z" '
            'fill="url(#sand)" %s/>'
            % (art.number(c), art.number(middle * 0.5), art.number(c - 2), art.number(middle - 3),
               art.number(middle), TAIL_LENGTH, TAIL_HEIGHT - 1, art.number(middle),
               art.number(middle - 3), TAIL_HEIGHT - 1, art.number(middle * 0.5),
               art.number(c + 2), art.number(c), OUTLINE))
    ring = ('<path d="M%s,2 V%d" stroke="url(#gold)" stroke-width="2.6"/>'
            % (art.number(middle - 4), TAIL_HEIGHT - 2))
    return art.document(TAIL_LENGTH, TAIL_HEIGHT, body + ring)


def stomper():
    """A gold scarab seal seen from above, its wing cases of lapis, that spins down on a worm."""
    c = STOMPER_SIZE / 2
    body = [
        '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.35"/>'
        % (art.number(c + 2), art.number(c + 3), art.number(c - 4), art.INK),
        '<ellipse cx="%s" cy="%s" rx="20" ry="25" fill="url(#gold)" stroke="%s" '
        'stroke-width="1.6"/>' % (art.number(c), art.number(c + 2), art.GOLD[3]),
        '<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" fill="url(#lapis)" '
        'stroke="%s" stroke-width="1"/>'
        % (art.number(c - 1), art.number(c - 8), art.number(c - 17), art.number(c - 4),
           art.number(c - 17), art.number(c + 20), art.number(c - 1), art.number(c + 24),
           art.number(c - 6), art.number(c + 10), art.number(c - 6), art.number(c),
           art.number(c - 1), art.number(c - 8), art.GOLD[3]),
        '<path d="M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" fill="url(#lapis)" '
        'stroke="%s" stroke-width="1"/>'
        % (art.number(c + 1), art.number(c - 8), art.number(c + 17), art.number(c - 4),
           art.number(c + 17), art.number(c + 20), art.number(c + 1), art.number(c + 24),
           art.number(c + 6), art.number(c + 10), art.number(c + 6), art.number(c),
           art.number(c + 1), art.number(c - 8), art.GOLD[3]),
        '<ellipse cx="%s" cy="%s" rx="9" ry="6" fill="url(#gold)" stroke="%s" '
        'stroke-width="1.2"/>' % (art.number(c), art.number(c - 14), art.GOLD[3]),
        '<path d="M%s,%s L%s,%s M%s,%s L%s,%s" stroke="%s" stroke-width="2" '
        'stroke-linecap="round"/>'
        % (art.number(c - 5), art.number(c - 19), art.number(c - 9), art.number(c - 27),
           art.number(c + 5), art.number(c - 19), art.number(c + 9), art.number(c - 27),
           art.GOLD[2]),
    ]
    for side in (-1, 1):
        for leg in range(3):
            y = c - 2 + leg * 10
            body.append('<path d="M%s,%s l%s,%s" stroke="%s" stroke-width="2.2" '
                        'stroke-linecap="round"/>'
                        % (art.number(c + side * 18), art.number(y), art.number(side * 9),
                           art.number(leg * 3 - 3), art.GOLD[3]))
    return art.document(STOMPER_SIZE, STOMPER_SIZE, "\n".join(body))


def squish_frame(index):
    """Sand thrown up round the stomp, spreading and settling."""
    t = (index + 1) / SQUISH_FRAMES
    c = SQUISH_SIZE / 2
    parts = ['<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
             % (art.number(c), art.number(c), art.number(6 + 14 * t), art.SANDSTONE[0],
                art.number(0.8 * (1 - t) + 0.1))]
    for grain in range(10):
        angle = grain * 36 + 17 * (grain % 3)
        reach = (8 + 18 * t) * (0.8 + 0.2 * (grain % 2))
        x = c + reach * math.cos(math.radians(angle))
        y = c + reach * math.sin(math.radians(angle))
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                     % (art.number(x), art.number(y), art.number(2.6 - 1.6 * t),
                        art.SANDSTONE[1], art.number(1 - 0.8 * t)))
    return art.document(SQUISH_SIZE, SQUISH_SIZE, "\n".join(parts))


def splinter_frame(index):
    """Gold splinters bursting from the one who called the stompers."""
    t = (index + 1) / SPLINTER_FRAMES
    c = SPLINTER_SIZE / 2
    parts = []
    for shard in range(8):
        angle = math.radians(shard * 45 + 22.5)
        inner = 6 + 20 * t
        outer = inner + 10 * (1 - t) + 3
        parts.append('<path d="M%s,%s L%s,%s" stroke="url(#gold)" stroke-width="%s" '
                     'stroke-linecap="round" opacity="%s"/>'
                     % (art.number(c + inner * math.cos(angle)),
                        art.number(c + inner * math.sin(angle)),
                        art.number(c + outer * math.cos(angle)),
                        art.number(c + outer * math.sin(angle)), art.number(3.5 - 2 * t),
                        art.number(1 - 0.7 * t)))
    parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s" filter="url(#glow)"/>'
                 % (art.number(c), art.number(c), art.number(10 * (1 - t) + 2), art.GOLD[0],
                    art.number(0.9 * (1 - t))))
    return art.document(SPLINTER_SIZE, SPLINTER_SIZE, "\n".join(parts), art.glow_defs(2.5))


def look():
    folder = "Resources/Worms/Sequences/"
    yield (folder + "-%s Body/Properties.txt" % LOOK,
           sequence_properties("Frames Per Second=8", "Center Hot Spot=0"))
    for index in range(BODY_FRAMES):
        yield folder + "-%s Body/Frame %02d.svg" % (LOOK, index), body_frame(index)
    yield folder + "-%s Head/Properties.txt" % LOOK, sequence_properties("Frames Per Second=3")
    yield folder + "-%s Head/Frame 00.svg" % LOOK, head_frame(False)
    yield folder + "-%s Head/Frame 01.svg" % LOOK, head_frame(True)
    yield folder + "-%s Tail/Properties.txt" % LOOK, sequence_properties("Crop Clor 0=0")
    yield folder + "-%s Tail/Tail.svg" % LOOK, tail()


def expand(record):
    if "stomper" in record:
        name = record["stomper"]
        folder = "Resources/Worms/Sequences/"
        yield folder + "-%s/Properties.txt" % name, sequence_properties("Crop Clor 0=0")
        yield folder + "-%s/Stomper.svg" % name, stomper()
        yield (folder + "-%s Squish/Properties.txt" % name,
               sequence_properties("Frames Per Second=12"))
        for index in range(SQUISH_FRAMES):
            yield folder + "-%s Squish/Frame %02d.svg" % (name, index), squish_frame(index)
        yield (folder + "-%s Splinter/Properties.txt" % name,
               sequence_properties("Frames Per Second=12"))
        for index in range(SPLINTER_FRAMES):
            yield folder + "-%s Splinter/Frame %02d.svg" % (name, index), splinter_frame(index)
        return
    name = record.need("kind")
    keys = [key for key in record.keys() if key != "kind"]
    unknown = [key for key in keys if key not in PROPERTIES]
    if unknown:
        raise TableError("%s: a worm kind has no property %s" % (record.where, unknown[0]))
    lines = ["%s=%s" % (key, record[key]) for key in sorted(keys, key=PROPERTIES.index)]
    yield "Resources/Worms/%s.WormStyleSheet" % name, object_text("CParvelWormStyleSheet", lines)


def finish(records):
    if any("kind" in record for record in records):
        yield from look()
