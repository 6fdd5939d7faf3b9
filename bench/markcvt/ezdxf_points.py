"""Writes the point blocks of a Tarnel point file with ezdxf, for comparison with markcvt:
the same INSERT of "POINT" per point with its three ATTRIBs (elevation, point number,
description), the same layers from DC_LAYER, sizes and offsets, without the review.

    python3 ezdxf_points.py POINT_FILE DC_LAYER OUT.DXF MAP_SCALE LEROY_SIZE DIGITS DEFAULT_LAYER
"""
import struct
import sys

import ezdxf

LEROY_SIZES = [40, 50, 60, 80, 100, 120, 140, 175, 200, 240, 290, 350, 425, 500]


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def load_descriptions(path):
    table = {}
    with open(path, "rb") as lines:
        for raw in lines:
            line = raw.decode("latin-1").rstrip("\r\n")
            code = line[:39].strip(" ").upper()
            if code and code not in table:
                table[code] = line[39:].strip(" ").upper()
    return table


def points(path):
    with open(path, "rb") as lines:
        for raw in lines:
            line = raw.decode("latin-1").rstrip("\r\n").strip(" ")
            if not line:
                continue
            number, y, x, elevation, description = line.split(",", 4)
            try:
                y, x = float(y), float(x)
            except ValueError:
                continue
            if x == 0 and y == 0:
                continue
            description = description.strip(" ")
            if not description:
                key = "NODEF"
            elif "+" in description[:31]:
                key = "STATION"
            else:
                key = description.upper()
            yield int(round(float(number))), y, x, float(elevation), description, key


def main(source, dc_layer, target, map_scale, leroy, digits, default_layer):
    table = load_descriptions(dc_layer)
    leroy = max([size for size in LEROY_SIZES if size <= float(leroy)] or [40])
    height = single(leroy / 1000) * float(map_scale)
    scale = height / 0.0833
    digits = int(digits)
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for number, y, x, elevation, description, key in points(source):
        layer = table.get(key) or key.replace(" ", "_")
        if not table.get(key) and key != "STATION" and default_layer:
            layer = default_layer
        insert = msp.add_blockref("POINT", (x, y), dxfattribs={
            "layer": layer.upper(), "xscale": scale, "yscale": scale, "zscale": scale})
        text = "%.16f" % elevation
        text = text[:text.index(".") + 1 + digits]
        insert.add_attrib("ELEV", text, (x, y - 0.2 * scale),
                          dxfattribs={"layer": "ELEV", "height": height})
        insert.add_attrib("POINT", str(number), (x, y + 0.1 * scale),
                          dxfattribs={"layer": "PNTS", "height": height})
        insert.add_attrib("DESC", description, (x + 0.1 * scale, y - 0.05 * scale),
                          dxfattribs={"layer": "DESC", "height": height})
    doc.saveas(target)


if __name__ == "__main__":
    main(*sys.argv[1:8])
