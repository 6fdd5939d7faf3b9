"""The extents dxfcomplete writes, against ezdxf's measure of the same drawing.

Each case is drawn with ezdxf as an R12 file, stripped to its ENTITIES and completed by
dxfcomplete. ezdxf's bbox module then measures the completed drawing as a reader draws it (its
point markers included; a DIMENSION by the drawing ezdxf made for it). Every entity must stand
inside $EXTMIN/$EXTMAX (text within 10% of the box's size, as readers only estimate text), and
the box may be at most 10% of its size larger than ezdxf's along each axis (25% along an axis
where text sets it).

    dxfcomplete_extents.py DXFCOMPLETE_BINARY
Exits 77 when ezdxf is missing.
"""
import logging
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf import bbox
except ImportError:
    sys.exit(77)

logging.disable(logging.WARNING)  # matplotlib's font look-ups for the txt font
TEXT_LIKE = {"TEXT", "ATTRIB", "DIMENSION"}
MIRRORED = {"extrusion": (0, 0, -1)}


def lines_and_arcs(msp, doc):
    msp.add_line((0, 0), (40, 10))
    msp.add_arc((50, 50), 20, 10, 80)
    msp.add_arc((-30, 20), 15, 200, -30)
    msp.add_arc((0, 80), 5, 300, 60)
    msp.add_circle((90, -20), 12)


def mirrored(msp, doc):
    # Extrusion 0,0,-1: the OCS x axis runs to the world's -x.
    msp.add_circle((100, 0), 10, dxfattribs=MIRRORED)
    msp.add_arc((40, 30), 25, 20, 100, dxfattribs=MIRRORED)
    msp.add_text("MIRRORED", dxfattribs={"height": 4, "insert": (-120, -40), **MIRRORED})
    polyline = msp.add_polyline2d([(10, 10), (60, 10), (60, 40)], dxfattribs=MIRRORED)
    polyline.vertices[0].dxf.bulge = 0.8
    msp.add_solid([(0, -60), (30, -60), (0, -90), (30, -80)], dxfattribs=MIRRORED)
    msp.add_blockref("POINT", (-200, 50), dxfattribs={"xscale": 8, "yscale": 8, **MIRRORED})


def texts(msp, doc):
    msp.add_line((0, 0), (100, 100))
    msp.add_text("LEFT 12.5", dxfattribs={"height": 3, "insert": (100, 100)})
    msp.add_text("ROTATED", dxfattribs={"height": 2.5, "insert": (0, 0), "rotation": 135})
    msp.add_text("WIDE", dxfattribs={"height": 2, "width": 2, "insert": (50, -5)})
    msp.add_text("SLANT", dxfattribs={"height": 2, "oblique": 30, "insert": (10, 90)})
    msp.add_text("RIGHT", dxfattribs={"height": 4, "halign": 2, "align_point": (0, 50),
                                      "insert": (0, 50)})
    msp.add_text("MIDDLE", dxfattribs={"height": 4, "halign": 4, "align_point": (50, 120),
                                       "insert": (50, 120)})
    msp.add_text("TOP", dxfattribs={"height": 5, "valign": 3, "align_point": (80, 0),
                                    "insert": (80, 0)})
    msp.add_text("ALIGNED", dxfattribs={"height": 3, "halign": 3, "insert": (20, 60),
                                        "align_point": (60, 70)})
    msp.add_text("FIT", dxfattribs={"height": 3, "halign": 5, "insert": (-20, 10),
                                    "align_point": (-10, 40)})
    msp.add_text("BACKWARDS", dxfattribs={"height": 2, "text_generation_flag": 2,
                                          "insert": (100, 50)})


def polylines(msp, doc):
    closed = msp.add_polyline2d([(0, 0, 0.5), (40, 0, 0), (40, 30, -1), (0, 30, 0)],
                                format="xyb", close=True)
    closed.dxf.elevation = (0, 0, 7)
    msp.add_polyline3d([(50, 0, 0), (80, 20, 30), (60, 5, -5)])
    face = msp.add_polyface()
    face.append_face([(100, 0, 0), (120, 0, 0), (120, 15, 10)])
    face.append_face([(100, 0, 0), (120, 15, 10), (95, 20, 3)])


def points_and_faces(msp, doc):
    msp.add_point((-5, 12))
    msp.add_point((250, 40))
    msp.add_solid([(0, 0), (20, 0), (0, 20)])
    msp.add_trace([(30, 30), (50, 30), (30, 45), (55, 50)])
    msp.add_3dface([(60, 0, 0), (90, 10, 5), (80, 60, 2), (60, 40, 0)])


def inserts(msp, doc):
    msp.add_line((0, 0), (100, 0))
    msp.add_blockref("POINT", (0, 0))
    msp.add_blockref("POINT", (100, 0), dxfattribs={"xscale": 20, "yscale": 10,
                                                    "rotation": 30})
    labelled = msp.add_blockref("POINT", (50, 60), dxfattribs={"xscale": 48, "yscale": 48})
    labelled.add_attrib("ELEV", "101.25", (50, 50), dxfattribs={"height": 4})
    labelled.add_attrib("DESC", "CONTROL POINT", (56, 60), dxfattribs={"height": 4})
    rotated = msp.add_blockref("MARK", (-40, 30), dxfattribs={"rotation": 90, "xscale": 6,
                                                              "yscale": 6})
    rotated.add_attrib("NAME", "NORTH", (-40, 36), dxfattribs={"height": 2, "rotation": 90})


def dimension(msp, doc):
    msp.add_line((0, 0), (60, 0))
    dim = msp.add_linear_dim(base=(30, 15), p1=(0, 0), p2=(60, 0),
                             override={"dimtxt": 2.5, "dimasz": 2})
    dim.render()


def paper_space(msp, doc):
    msp.add_line((0, 0), (10, 10))
    msp.add_text("MODEL", dxfattribs={"height": 1, "insert": (0, -3)})
    paper = doc.layouts.active_layout()
    paper.add_line((5000, 5000), (9000, 9000))
    paper.add_circle((-7000, 0), 100)
    paper.add_blockref("POINT", (8000, -8000), dxfattribs={"xscale": 500, "yscale": 500})


def far(msp, doc):
    # Coordinates of a state plane, up to 1e7.
    msp.add_line((9_999_000, 4_999_000), (10_000_000, 5_000_300))
    msp.add_arc((9_999_500, 5_000_000), 200, 45, 135)
    msp.add_circle((9_999_100, 4_999_100), 50, dxfattribs=MIRRORED)
    msp.add_text("FAR", dxfattribs={"height": 30, "insert": (10_000_000, 5_000_300)})
    msp.add_blockref("POINT", (9_998_900, 5_000_100), dxfattribs={"xscale": 40, "yscale": 40})


CASES = [lines_and_arcs, mirrored, texts, polylines, points_and_faces, inserts, dimension,
         paper_space, far]


def strip_to_entities(path):
    """The file's ENTITIES section alone, as sheetcvt and markcvt write a drawing."""
    with open(path, encoding="cp1252") as file:
        lines = file.read().splitlines()
    pairs = list(zip(lines[0::2], lines[1::2]))
    begin = next(i for i, (c, v) in enumerate(pairs)
                 if c.strip() == "2" and v.strip() == "ENTITIES")
    end = next(i for i in range(begin, len(pairs))
               if pairs[i][0].strip() == "0" and pairs[i][1].strip() == "ENDSEC")
    kept = [("0", "SECTION")] + pairs[begin:end + 1] + [("0", "EOF")]
    with open(path, "w", encoding="cp1252") as file:
        file.write("".join(f"{c}\n{v}\n" for c, v in kept))


def draw_case(case, folder):
    doc = ezdxf.new("R12")
    doc.blocks.new("POINT").add_point((0, 0))
    doc.blocks.new("MARK").add_point((0, 0))
    msp = doc.modelspace()
    case(msp, doc)
    entities = os.path.join(folder, case.__name__ + "-entities.dxf")
    doc.saveas(entities)
    strip_to_entities(entities)
    return doc, entities


def reader_boxes(doc, drawn):
    """Each entity's box as a reader draws the completed drawing, with its type."""
    boxes = []
    for entity in drawn.modelspace():
        if entity.dxftype() == "DIMENSION":
            continue  # measured by the drawing ezdxf made for it, below
        kind = entity.dxftype()
        if kind == "INSERT":
            for attrib in entity.attribs:
                boxes.append(("ATTRIB", bbox.extents([attrib])))
            boxes.append((kind, bbox.extents(entity.virtual_entities())))
        else:
            boxes.append((kind, bbox.extents([entity])))
    for entity in doc.modelspace().query("DIMENSION"):
        boxes.append(("DIMENSION", bbox.extents([entity])))
    return [(kind, box) for kind, box in boxes if box.has_data]


def check_case(case, binary, folder):
    doc, entities = draw_case(case, folder)
    completed = os.path.join(folder, case.__name__ + "-complete.dxf")
    run = subprocess.run([binary, entities, completed], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"dxfcomplete exit {run.returncode}: {run.stderr.strip()}"]
    drawn = ezdxf.readfile(completed)
    low = tuple(drawn.header["$EXTMIN"])[:2]
    high = tuple(drawn.header["$EXTMAX"])[:2]
    boxes = reader_boxes(doc, drawn)
    ref_low = [min(box.extmin[axis] for _, box in boxes) for axis in (0, 1)]
    ref_high = [max(box.extmax[axis] for _, box in boxes) for axis in (0, 1)]
    size = max(ref_high[0] - ref_low[0], ref_high[1] - ref_low[1])
    # ezdxf draws curves as Bezier curves, out by up to 0.03% of the radius.
    noise = 1e-9 * max(size, *(abs(v) for v in ref_low + ref_high)) + 3e-4 * size
    faults = []
    for kind, box in boxes:
        allowed = noise + (0.10 * size if kind in TEXT_LIKE else 0)
        for axis in (0, 1):
            if box.extmin[axis] < low[axis] - allowed or box.extmax[axis] > high[axis] + allowed:
                faults.append(f"{kind} {box.extmin}..{box.extmax} outside {low}..{high}")
                break
    for axis, name in ((0, "x"), (1, "y")):
        by_text = any(kind in TEXT_LIKE and (abs(box.extmin[axis] - ref_low[axis]) <= noise or
                                             abs(box.extmax[axis] - ref_high[axis]) <= noise)
                      for kind, box in boxes)
        excess = (high[axis] - low[axis]) - (ref_high[axis] - ref_low[axis])
        if excess > (0.25 if by_text else 0.10) * size + noise:
            faults.append(f"{name}: {low[axis]}..{high[axis]} against ezdxf's "
                          f"{ref_low[axis]}..{ref_high[axis]}, {excess / size:.1%} larger")
    return faults


def main(binary):
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        for case in CASES:
            faults = check_case(case, binary, folder)
            for fault in faults:
                print(f"{case.__name__}: {fault}")
            failed = failed or bool(faults)
            if not faults:
                print(f"{case.__name__}: inside, in proportion")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
