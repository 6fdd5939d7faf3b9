#!/usr/bin/python3
"""The entities of a sheetcvt DXF file, written again by ezdxf, for the benchmark comparison.

  ezdxf_write.py prepare DXF PICKLE   the entities of DXF as plain tuples (not timed)
  ezdxf_write.py load PICKLE          only loads them: the share of the runs below that is loading
  ezdxf_write.py r12 PICKLE OUT       writes them with the streaming R12 writer
  ezdxf_write.py doc PICKLE OUT       writes them through the document API
"""
import pickle
import sys


def pairs(path):
    with open(path, encoding="cp437", newline="") as dxf:
        lines = dxf.read().split("\r\n")
    for i in range(0, len(lines) - 1, 2):
        yield int(lines[i]), lines[i + 1]


def prepare(dxf, out):
    entities, current = [], None
    for code, value in pairs(dxf):
        if code == 0:
            if value == "VERTEX":
                current = {"vertex": True}
                polyline["points"].append(current)
                continue
            if value == "SEQEND":
                current = None
                continue
            if value in ("SECTION", "ENDSEC", "EOF"):
                continue
            current = {"type": value}
            entities.append(current)
            if value == "POLYLINE":
                polyline = current
                polyline["points"] = []
        elif current is not None:
            current[code] = value
    plain = []
    for e in entities:
        attributes = (e.get(8, "0"), int(e[62]) if 62 in e else None, e.get(6))
        kind = e["type"]
        if kind == "LINE":
            plain.append((kind, attributes, (float(e[10]), float(e[20])), (float(e[11]), float(e[21]))))
        elif kind in ("ARC", "CIRCLE"):
            angles = (float(e[50]), float(e[51])) if kind == "ARC" else None
            plain.append((kind, attributes, (float(e[10]), float(e[20])), float(e[40]), angles))
        elif kind == "POINT":
            plain.append((kind, attributes, (float(e[10]), float(e[20]))))
        elif kind == "TEXT":
            plain.append((kind, attributes, (float(e[10]), float(e[20])), float(e[40]), e[1],
                          float(e.get(50, 0)), e.get(7, "STANDARD")))
        elif kind == "POLYLINE":
            points = [(float(v[10]), float(v[20])) for v in e["points"]]
            plain.append((kind, attributes, points, e.get(70) is not None))
    with open(out, "wb") as f:
        pickle.dump(plain, f, protocol=pickle.HIGHEST_PROTOCOL)
    print(f"{len(entities)} entities, {sum(len(e['points']) for e in entities if e['type'] == 'POLYLINE')} vertices")


def load(path):
    with open(path, "rb") as f:
        return pickle.load(f)


def write_r12(entities, out):
    from ezdxf.addons import r12writer
    with r12writer(out) as dxf:
        for e in entities:
            kind, (layer, color, linetype) = e[0], e[1]
            if kind == "LINE":
                dxf.add_line(e[2], e[3], layer=layer, color=color, linetype=linetype)
            elif kind == "CIRCLE":
                dxf.add_circle(e[2], e[3], layer=layer, color=color, linetype=linetype)
            elif kind == "ARC":
                dxf.add_arc(e[2], e[3], e[4][0], e[4][1], layer=layer, color=color, linetype=linetype)
            elif kind == "POINT":
                dxf.add_point(e[2], layer=layer, color=color)
            elif kind == "TEXT":
                dxf.add_text(e[4], e[2], height=e[3], rotation=e[5], style=e[6], layer=layer,
                             color=color)
            elif kind == "POLYLINE":
                dxf.add_polyline_2d(e[2], closed=e[3], layer=layer, color=color, linetype=linetype)


def write_document(entities, out):
    import ezdxf
    doc = ezdxf.new("R12", setup=True)
    msp = doc.modelspace()
    for e in entities:
        kind, (layer, color, linetype) = e[0], e[1]
        attributes = {"layer": layer}
        if color is not None:
            attributes["color"] = color
        if linetype is not None and kind != "TEXT":
            attributes["linetype"] = linetype
        if kind == "LINE":
            msp.add_line(e[2], e[3], dxfattribs=attributes)
        elif kind == "CIRCLE":
            msp.add_circle(e[2], e[3], dxfattribs=attributes)
        elif kind == "ARC":
            msp.add_arc(e[2], e[3], e[4][0], e[4][1], dxfattribs=attributes)
        elif kind == "POINT":
            msp.add_point(e[2], dxfattribs=attributes)
        elif kind == "TEXT":
            attributes.update(height=e[3], rotation=e[5], style=e[6], insert=e[2])
            msp.add_text(e[4], dxfattribs=attributes)
        elif kind == "POLYLINE":
            msp.add_polyline2d(e[2], close=e[3], dxfattribs=attributes)
    doc.saveas(out)


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "prepare":
        prepare(sys.argv[2], sys.argv[3])
    elif mode == "load":
        load(sys.argv[2])
    elif mode == "r12":
        write_r12(load(sys.argv[2]), sys.argv[3])
    elif mode == "doc":
        write_document(load(sys.argv[2]), sys.argv[3])
    else:
        sys.exit(__doc__)
