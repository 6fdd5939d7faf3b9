#!/usr/bin/env python3
"""Writes the sample job of examples/: lots 6 and 7 of Falcon Court, a cul-de-sac off the curve
of Heron Drive, at 1 inch = 50 feet.

    python3 tools/make_sample_job.py [FOLDER]      (default: examples/ beside this script)

It writes, as Tarnel does (CR LF line ends, the PC degree sign as byte 248):
  falcon.txf     the screen-entity file of the plat sheet, for sheetcvt
  tnacadla.ndx   the layer reference table that sheetcvt reads from its current directory
  falcon.txt     the field point file, with its title line, for markcvt
  DC_LAYER       the description table that markcvt reads from its current directory
  falcon.asc     the same points as an ASCII point file (format 5), for areacut

The geometry is laid out square to the street and then turned by the grid bearing of the
street, so that every bearing on the sheet is an ordinary surveyed one. Only the standard
library is used; the output is the same on every run.
"""
import math
import os
import sys

DEGREE = b"\xf8"  # the degree sign of the PC character set
SCALE = 50.0  # feet per inch of paper
TURN = math.radians(6 + 14 / 60 + 30 / 3600)  # grid azimuth of the Falcon Court centreline
ORIGIN = (5000.0, 10200.0)  # Falcon Court centreline on the Heron Drive centreline


def place(n, e):
    """A point of the square layout (north, east from ORIGIN) on the grid."""
    c, s = math.cos(TURN), math.sin(TURN)
    return ORIGIN[0] + n * c - e * s, ORIGIN[1] + n * s + e * c


def azimuth(p, q):
    a = math.atan2(q[1] - p[1], q[0] - p[0])
    return a % (2 * math.pi)


def distance(p, q):
    return math.hypot(q[0] - p[0], q[1] - p[1])


def polar(p, a, d):
    return p[0] + math.cos(a) * d, p[1] + math.sin(a) * d


def dms(angle):
    """Degrees, minutes and seconds of an angle in radians, to the nearest second."""
    seconds = round(math.degrees(angle) * 3600)
    return seconds // 3600, seconds // 60 % 60, seconds % 60


def angle_text(angle):
    d, m, s = dms(angle)
    return b"%02d" % d + DEGREE + b"%02d'%02d\"" % (m, s)


def bearing_text(a):
    """The quadrant bearing of an azimuth, as the sheet shows it: N 06(deg)14'30" E."""
    deg = math.degrees(a) % 360
    if deg < 90:
        return b"N " + angle_text(a) + b" E"
    if deg < 180:
        return b"S " + angle_text(math.pi - a) + b" E"
    if deg < 270:
        return b"S " + angle_text(a - math.pi) + b" W"
    return b"N " + angle_text(2 * math.pi - a) + b" W"


def num(value, places=3):
    return "%.*f" % (places, value)


class Sheet:
    """The records of a screen-entity file, in the order they are added."""

    def __init__(self):
        self.lines = [b"Drawing scale: %g" % SCALE, b"Units (1 = feet): 1"]

    def record(self, marker, fields):
        self.lines += [b"ET:", marker]
        for label, value in fields:
            value = value if isinstance(value, bytes) else str(value).encode()
            self.lines.append(label.encode() + b": " + value)
        self.lines.append(b"EOR")

    def symbol(self, layer, colour, code, size, p):
        self.record(b"SY:", [("Layer", layer), ("Color", colour), ("Code", code),
                             ("Size", size), ("North", num(p[0])), ("East", num(p[1]))])

    def line(self, layer, colour, p, q, linetype="A", size=0, size2=0, spacing=0):
        self.record(b"LN:", [("Layer", layer), ("Color", colour), ("Linetype", linetype),
                             ("Symbol size", size), ("Symbol size 2", size2),
                             ("Spacing", spacing), ("North 1", num(p[0])),
                             ("East 1", num(p[1])), ("North 2", num(q[0])),
                             ("East 2", num(q[1]))])

    def arc(self, layer, colour, centre, radius, a1, a2, linetype="A", size=0, size2=0,
            spacing=0):
        self.record(b"AR:", [("Layer", layer), ("Color", colour), ("Linetype", linetype),
                             ("Symbol size", size), ("Symbol size 2", size2),
                             ("Spacing", spacing), ("Center north", num(centre[0])),
                             ("Center east", num(centre[1])), ("Radius", num(radius)),
                             ("Azimuth 1", num(a1 % (2 * math.pi), 8)),
                             ("Azimuth 2", num(a2 % (2 * math.pi), 8))])

    def text(self, layer, colour, text, size, corner, a):
        self.record(b"TX:", [("Layer", layer), ("Color", colour), ("Text", text), ("Font", 1),
                             ("Size", size), ("Slant", 0), ("North", num(corner[0])),
                             ("East", num(corner[1])), ("Azimuth", num(a % (2 * math.pi), 8))])

    def text_on_arc(self, layer, colour, text, size, sign, corner, centre):
        self.record(b"TA:", [("Layer", layer), ("Color", colour), ("Text", text), ("Font", 1),
                             ("Size", size), ("Slant", 0), ("Direction", sign),
                             ("North", num(corner[0])), ("East", num(corner[1])),
                             ("Center north", num(centre[0])), ("Center east", num(centre[1]))])

    def curve(self, layer, colour, points, elevation):
        fields = [("Layer", layer), ("Color", colour), ("Linetype", "A"), ("Tension", 0.5),
                  ("Segments", 8), ("Closed", 0), ("Width", 0), ("Elevation", elevation)]
        for p in points:
            fields += [("North", num(p[0])), ("East", num(p[1]))]
        self.record(b"CV:", fields)

    def label(self, layer, colour, text, size, p, q, above=True, gap=1.5, along=0.5):
        """A label parallel to the line p-q, reading left to right, centred at the fraction
        `along` of its length, above or below the line."""
        a = azimuth(p, q)
        if a > math.pi:
            a -= math.pi
        h = size * SCALE
        width = 0.9 * h * len(text)
        mid = polar(p, azimuth(p, q), distance(p, q) * along)
        start = polar(mid, a, -width / 2)
        up = a - math.pi / 2
        baseline = polar(start, up, gap if above else -(gap + h))
        # The file gives the top left corner of the letters.
        corner = polar(polar(baseline, a, -0.11 * h), up, 1.22 * h)
        self.text(layer, colour, text, size, corner, a)

    def data(self):
        return b"".join(line + b"\r\n" for line in self.lines)


def street_name_on_arc(sheet, text, size, centre, radius, middle, sign):
    """A street name centred on azimuth `middle` of a circle: sign + runs clockwise with the
    tops of the letters away from the centre, sign - counter-clockwise with them toward it.
    `radius` is that of the letters' baseline; the file gives the first letter's top corner."""
    h = size * SCALE
    k = 1 if sign == "+" else -1
    sweep = 1.1 * h * (len(text) - 1) / radius
    corner = polar(centre, middle - k * sweep / 2, radius + k * 1.22 * h)
    sheet.text_on_arc("STNAME", 4, text, size, sign, corner, centre)


def arc_points(centre, radius, a1, a2, count=24):
    """Points along an arc running clockwise from azimuth a1 to a2."""
    sweep = (a2 - a1) % (2 * math.pi)
    return [polar(centre, a1 + sweep * i / count, radius) for i in range(count + 1)]


def build():
    # Falcon Court runs north off the inside of the curve of Heron Drive, 50 ft wide, and
    # ends in a bulb of radius 50 about its radius point; returns of radius 25 join its lines
    # to the bulb.
    heron_centre = place(600, 0)
    rp = place(300, 0)
    ret_n = 300 - math.sqrt(75 ** 2 - 50 ** 2)  # the returns' radius points
    ret_e, ret_w = place(ret_n, 50), place(ret_n, -50)
    pc_e, pc_w = place(ret_n, 25), place(ret_n, -25)  # where the returns leave the lines
    pt_e = polar(ret_e, azimuth(ret_e, rp), 25)  # where they meet the bulb
    pt_w = polar(ret_w, azimuth(ret_w, rp), 25)

    def on_heron_row(e):  # the point of Heron Drive's north line (radius 575) at offset e
        return place(600 - math.sqrt(575 ** 2 - e ** 2), e)

    # Lot 7 east of the street, lot 6 west of it, each from a corner on Falcon Court (a), its
    # front on the bulb (d), the rear corner (e) and the corner on the south line (f).
    lot7 = dict(a=place(100, 25), pc=pc_e, d=polar(rp, TURN + math.pi / 4, 50), f=place(100, 145))
    lot7["e"] = polar(lot7["d"], TURN + math.pi / 4, 150)
    lot6 = dict(a=place(100, -25), pc=pc_w, d=polar(rp, TURN - math.pi / 4, 50), f=place(100, -160))
    lot6["e"] = polar(lot6["d"], TURN - math.pi / 4, 150)
    # Their outlines, for the areas: a, the return, the bulb front, d, e, f.
    lot7["outline"] = ([lot7["a"]]
                       + arc_points(ret_e, 25, azimuth(ret_e, pc_e), azimuth(ret_e, pt_e))
                       + arc_points(rp, 50, azimuth(rp, lot7["d"]), azimuth(rp, pt_e))[::-1]
                       + [lot7["e"], lot7["f"]])
    lot6["outline"] = ([lot6["a"]]
                       + arc_points(ret_w, 25, azimuth(ret_w, pt_w), azimuth(ret_w, pc_w))[::-1]
                       + arc_points(rp, 50, azimuth(rp, pt_w), azimuth(rp, lot6["d"]))
                       + [lot6["e"], lot6["f"]])

    sheet = Sheet()
    # Streets: centrelines, right-of-way lines, the bulb, its pavement and island.
    south = TURN + math.pi
    sheet.arc("CL", 4, heron_centre, 600, south - 0.35, south + 0.35, linetype="F")
    sheet.arc("ROW", 1, heron_centre, 575, south - 0.35, south + 0.35)
    sheet.arc("ROW", 1, heron_centre, 625, south - 0.35, south + 0.35)
    sheet.line("CL", 4, place(0, 0), rp, linetype="F")
    sheet.line("ROW", 1, on_heron_row(25), pc_e)
    sheet.line("ROW", 1, on_heron_row(-25), pc_w)
    sheet.arc("ROW", 1, rp, 50, azimuth(rp, pt_w), azimuth(rp, pt_e))
    curb_cut = math.asin(15 / 40)
    sheet.arc("CURB", 8, rp, 40, south + curb_cut, south - curb_cut)
    sheet.line("CURB", 8, on_heron_row(15), polar(rp, south - curb_cut, 40))
    sheet.line("CURB", 8, on_heron_row(-15), polar(rp, south + curb_cut, 40))
    sheet.arc("CURB", 8, rp, 15, 0, 0)  # the island in the bulb: a whole circle
    sheet.arc("CURB", 10, rp, 16.5, 1.0, 1.0)  # and its planting edge

    # Lot lines: fronts and sides plain; the rear line has a fence (H) and the south line
    # a hedge (I), which the converter draws as dashes.
    for lot, ret in ((lot7, ret_e), (lot6, ret_w)):
        pt = pt_e if lot is lot7 else pt_w
        sheet.line("LOT", 1, lot["a"], lot["pc"])
        if lot is lot7:
            sheet.arc("LOT", 1, ret, 25, azimuth(ret, lot["pc"]), azimuth(ret, pt))
            sheet.arc("LOT", 1, rp, 50, azimuth(rp, lot["d"]), azimuth(rp, pt))
        else:
            sheet.arc("LOT", 1, ret, 25, azimuth(ret, pt), azimuth(ret, lot["pc"]))
            sheet.arc("LOT", 1, rp, 50, azimuth(rp, pt), azimuth(rp, lot["d"]))
        sheet.line("LOT", 1, lot["d"], lot["e"])
        sheet.line("LOT", 1, lot["e"], lot["f"], linetype="H", size=0.1, spacing=1.0)
        sheet.line("LOT", 13, lot["f"], lot["a"], linetype="I", size=0.06, size2=0.05,
                   spacing=0.7)

    # A 10 ft utility easement inside the rear line of lot 7 (dashed by its layer's
    # linetype), a 25 ft building setback line (whose linetype differs from its layer's),
    # and a sewer easement along the front of lot 7, drawn as a broken arc (I).
    inward = TURN - math.pi / 2
    sheet.line("ESMT", 5, polar(lot7["e"], inward, 10), polar(lot7["f"], inward, 10),
               linetype="D")
    sheet.line("BLDG", 6, place(125, 25), place(125, 133), linetype="C")
    sheet.arc("ESMT", 5, rp, 60, azimuth(rp, lot7["d"]), azimuth(rp, pt_e) - 0.05,
              linetype="I", size=0.05, spacing=0.5)

    # Bearing and distance labels of every straight lot line.
    for lot in (lot7, lot6):
        for p, q in ((lot["d"], lot["e"]), (lot["e"], lot["f"]), (lot["f"], lot["a"])):
            sheet.label("BRG", 2, bearing_text(azimuth(p, q)), 0.08, p, q, above=True)
            sheet.label("BRG", 2, b"%.2f'" % distance(p, q), 0.08, p, q, above=False)
    sheet.label("BRG", 2, bearing_text(azimuth(lot7["a"], pc_e)), 0.08, lot7["a"], pc_e,
                above=False)
    sheet.label("BRG", 2, b"%.2f'" % distance(lot7["a"], pc_e), 0.08, lot7["a"], pc_e,
                above=True)
    # Curve data of the bulb front of lot 7, inside the lot beyond the sewer easement.
    delta = (azimuth(rp, pt_e) - azimuth(rp, lot7["d"])) % (2 * math.pi)
    for row, text in enumerate((b"R=50.00'", b"L=%.2f'" % (50 * delta),
                                b"DELTA=" + angle_text(delta))):
        sheet.text("BRG", 2, text, 0.06, polar(place(318 - 4.5 * row, 0), TURN + math.pi / 2, 68),
                   TURN + math.pi / 2)

    # Street names: along the bottom of the curve of Heron Drive, counter-clockwise with
    # the tops toward its centre, and over the top of the bulb, clockwise with the tops
    # away from it; upright both ways.
    street_name_on_arc(sheet, b"HERON DRIVE", 0.12, heron_centre, 594, south + 0.12, "-")
    street_name_on_arc(sheet, b"HERON DRIVE", 0.12, heron_centre, 594, south - 0.12, "-")
    street_name_on_arc(sheet, b"FALCON COURT", 0.08, rp, 25, TURN, "+")

    # Lot numbers, areas (the text itself holds a colon), title and north arrow.
    for lot, name, e in ((lot7, b"LOT 7", 62), (lot6, b"LOT 6", -112)):
        sheet.text("LOT", 1, name, 0.175, place(246, e), TURN + math.pi / 2)
        area = polygon_area(lot["outline"])
        sheet.text("LOT", 7, b"AREA: %d SQ FT" % round(area), 0.08, place(233, e - 9),
                   TURN + math.pi / 2)
    sheet.text("MISC", 7, b"FALCON COURT - LOTS 6 AND 7", 0.2, place(560, -150), math.pi / 2)
    sheet.text("MISC", 7, b"SCALE: 1\" = 50'", 0.1, place(535, -60), math.pi / 2)
    arrow = place(470, 190)
    sheet.line("MISC", 7, arrow, polar(arrow, 0, 40))
    sheet.symbol("MISC", 7, 16, 0.12, polar(arrow, 0, 40))
    sheet.text("MISC", 7, b"N", 0.14, polar(polar(arrow, 0, 56), math.pi / 2, -2.5), math.pi / 2)

    # Monuments: iron pins found (circle and point), set (circle and cross), a concrete
    # monument at the radius point (square and plus), the bench mark (triangle and point)
    # and the control point of the survey (every part).
    for p in (lot7["a"], lot7["f"], lot6["a"]):
        sheet.symbol("MON", 3, 33, 0.08, p)
    for p in (lot7["d"], lot7["e"], lot6["d"], lot6["e"], lot6["f"]):
        sheet.symbol("MON", 3, 9, 0.08, p)
    sheet.symbol("MON", 12, 6, 0.1, rp)
    sheet.symbol("MON", 3, 48, 0.12, place(40, 60))
    sheet.text("MON", 6, b"BM 101.25", 0.06, place(44, 64), TURN + math.pi / 2)
    sheet.symbol("MON", 3, 63, 0.1, place(12, -20))

    # Contours at 100 and 102 feet, as fit curves through the field shots.
    for elevation, offset, at in ((100, 48, 2), (102, 150, 14)):
        points = [place(offset + 22 * math.sin(i / 2.1) + 3 * i, -200 + 25 * i)
                  for i in range(17)]
        sheet.curve("TOPO", 9, points, elevation)
        sheet.text("TOPO", 9, b"%d" % elevation, 0.06, points[at],
                   azimuth(points[at], points[at + 1]))
    return sheet, dict(lot7=lot7, lot6=lot6, rp=rp, pc_e=pc_e, pc_w=pc_w, pt_e=pt_e, pt_w=pt_w)


def polygon_area(points):
    total = 0.0
    for (n1, e1), (n2, e2) in zip(points, points[1:] + points[:1]):
        total += e1 * n2 - e2 * n1
    return abs(total) / 2


LAYERS = [
    # key, layer name, Tarnel colour, linetype letter, pen, description
    ("KEY", "LAYER", "CLR", "LT", "PEN", "Description of the layer"),
    ("0", "MISC", 7, "A", 1, "Title, notes and anything without a layer of its own"),
    ("LOT", "LOT-LINE", 1, "A", 3, "Lot lines, lot numbers and areas"),
    ("ROW", "ROW-LINE", 1, "A", 3, "Right-of-way lines"),
    ("CL", "CENTERLINE", 4, "F", 1, "Street centrelines"),
    ("CURB", "CURB", 8, "A", 2, "Edge of pavement, curb and islands"),
    ("ESMT", "EASEMENT", 5, "D", 1, "Utility and sewer easements"),
    ("BLDG", "SETBACK", 6, "A", 1, "Building setback lines"),
    ("BRG", "BRG-DIST", 2, "A", 1, "Bearings, distances and curve data"),
    ("STNAME", "STREET-NAME", 4, "A", 2, "Street names"),
    ("MON", "MONUMENT", 3, "A", 2, "Monuments found and set, bench marks"),
    ("TOPO", "CONTOUR", 9, "A", 1, "Contours and their labels"),
]

DESCRIPTIONS = [
    ("IP FOUND", "MON-FND"), ("IP SET", "MON-SET"), ("CM", "MON-FND"), ("BM", "CONTROL"),
    ("CP", "CONTROL"), ("EP", "PAVE"), ("EDGE OF PAVEMENT", "PAVE"), ("TC", "CURB"),
    ("FL", "CURB"), ("MH SAN", "SAN-SEWER"), ("MH STM", "STORM"), ("CB", "STORM"),
    ("FH", "WATER"), ("WV", "WATER"), ("PP", "POWER"), ("TREE", "TREE"), ("GR", "TOPO"),
    ("NODEF", "TOPO-MISC"),
]


def points(geometry):
    """The field points of the job: (number, north, east, elevation, description)."""
    g = geometry
    lot7, lot6 = g["lot7"], g["lot6"]
    shots = [
        (1, place(12, -20), 100.31, "CP"),
        (2, place(40, 60), 101.25, "BM"),
        (3, lot7["a"], 100.87, "IP FOUND"),
        (4, lot7["f"], 101.63, "IP FOUND"),
        (5, lot6["a"], 100.55, "IP FOUND"),
        (6, lot7["d"], 0, "IP SET"),
        (7, lot7["e"], 0, "IP SET"),
        (8, lot6["d"], 0, "IP SET"),
        (9, lot6["e"], 0, "IP SET"),
        (10, lot6["f"], 0, "IP SET"),
        (11, g["rp"], 102.10, "CM"),
        (12, g["pc_e"], 0, "PC RETURN"),
        (13, g["pc_w"], 0, "PC RETURN"),
        (14, g["pt_e"], 0, ""),
        (15, g["pt_w"], 0, ""),
        (20, place(0, 0), 100.42, "CL STA 10+00"),
        (21, place(100, 0), 100.96, "CL STA 11+00"),
        (22, place(200, 0), 101.48, "CL STA 12+00"),
        (23, place(244.1, 0), 101.71, "PC STA 12+44.10 RETURNS"),
        (24, place(300, 0), 102.10, "RP STA 13+00"),
    ]
    number = 30
    for n in (30, 90, 150, 210):
        for e, code in ((15, "EP"), (-15, "edge of pavement"), (16, "TC"), (-16, "TC")):
            shots.append((number, place(n, e), 100.2 + n / 160 + (0.5 if code == "TC" else 0), code))
            number += 1
    extra = [
        (place(55, 30), 100.95, "FH"), (place(57, 31), 100.88, "WV"),
        (place(150, 0), 101.12, "MH SAN"), (place(210, 14), 101.30, "CB"),
        (place(212, 15), 101.02, "MH STM"), (place(120, 150), 102.40, "PP"),
        (place(180, 95), 102.05, "TREE"), (place(260, 110), 102.80, "TREE 18 OAK"),
        (place(230, -120), 101.90, "TREE"), (place(150, -90), 101.35, "GR"),
        (place(250, -60), 102.25, "GR"), (place(330, 120), 103.10, "GR"),
        (place(130, 70), 101.70, ""), (place(110, -40), 101.05, ""),
        (place(300, 80), 102.60, "MAILBOX"), (place(95, 22), 100.80, "SIGN STOP"),
        (place(380, 40), 0.45, "GR"), (place(200, 150), 102.95, "GAS/METER"),
    ]
    for p, z, code in extra:
        shots.append((number, p, z, code))
        number += 1
    return shots


def point_line(number, p, z, description):
    return b"%d,%.3f,%.3f,%.2f,%s" % (number, p[0], p[1], z, description.encode())


def crlf(lines):
    return b"".join(line + b"\r\n" for line in lines)


def main(folder):
    sheet, geometry = build()
    files = {"falcon.txf": sheet.data()}
    header = LAYERS[0]
    ndx = [b"00 %s %s %s %s %s %s" % tuple(str(v).encode() for v in header)]
    for index, layer in enumerate(LAYERS[1:], 1):
        ndx.append(b"%02d %-6s %-12s %2d %s %d %s" % ((index,) + tuple(
            v.encode() if isinstance(v, str) else v for v in layer)))
    files["tnacadla.ndx"] = crlf(ndx)
    files["DC_LAYER"] = crlf(b"%-39s%s" % (code.encode(), layer.encode())
                             for code, layer in DESCRIPTIONS)
    shots = points(geometry)
    title = b"FALCON COURT SUBDIVISION,JOB 2317,CREW 2,14-MAR-1991,TOPO AND BOUNDARY"
    files["falcon.txt"] = crlf([title] + [point_line(*shot) for shot in shots])
    files["falcon.asc"] = crlf(point_line(*shot) for shot in shots)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print("wrote", os.path.join(folder, name))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples"))
