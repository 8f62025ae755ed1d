"""A rank the player earns: its titles and descriptions and its insignia, a gold cartouche with
one lapis bar per step of the ladder, so that higher ranks read at a glance. The rank library
orders ranks by file name, so the file names carry the order.

    file:        the file's name, which sorts the ranks
    title:       the title for either gender, or male title: and female title:
    description: the description for either gender, or male description: and female description:
    bars:        how many bars the insignia shows
"""

import art
from templates.objects import object_text, sequence_properties

SIZE = 64
BAR_HEIGHT = 5
BAR_GAP = 3


def insignia(bars):
    top = SIZE / 2 - (bars * (BAR_HEIGHT + BAR_GAP) - BAR_GAP) / 2
    body = ['<rect x="12" y="4" width="40" height="56" rx="18" fill="url(#gold)" stroke="%s" '
            'stroke-width="2"/>' % art.GOLD[3],
            '<rect x="17" y="9" width="30" height="46" rx="13" fill="none" stroke="%s" '
            'stroke-width="1.2"/>' % art.GOLD[2]]
    for bar in range(bars):
        y = top + bar * (BAR_HEIGHT + BAR_GAP)
        body.append('<rect x="22" y="%s" width="20" height="%d" rx="1.5" fill="%s" stroke="%s" '
                    'stroke-width="0.8"/>' % (art.number(y), BAR_HEIGHT, art.LAPIS[1],
                                              art.LAPIS[3]))
    return art.document(SIZE, SIZE, "\n".join(body))


def expand(record):
    name = record.need("file")
    sequence = "Ranks/" + name
    title = record.get("title", "")
    description = record.get("description", "")
    yield ("Resources/RankStyleSheets/%s.ParvelRankStyleSheet" % name,
           object_text("CParvelRankStyleSheet", [
               "Male Base Sequence=" + sequence,
               "Female Base Sequence=" + sequence,
               "Male Title=" + record.get("male title", title),
               "Female Title=" + record.get("female title", title),
               "Male Description=" + record.get("male description", description),
               "Female Description=" + record.get("female description", description),
           ]))
    folder = "Resources/Ranks/-%s/" % name
    yield folder + "Properties.txt", sequence_properties("Crop Clor 0=0")
    yield folder + "Insignia.svg", insignia(int(record.number("bars")))
