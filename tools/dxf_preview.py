#!/usr/bin/python3
"""Renders a DXF file to a PNG picture, to look at what a converter drew.

    /usr/bin/python3 tools/dxf_preview.py IN.dxf OUT.png [--dpi N] [--size INCHES]

Uses ezdxf's drawing add-on with matplotlib (Debian: python3-ezdxf, python3-matplotlib), black
on white whatever the entities' colours, so that every entity shows. The file is audited first
and the audit's errors are printed; a file that ezdxf cannot read stops with its message.
"""
import argparse
import logging
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402

import ezdxf  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402
from ezdxf.tools import standards  # noqa: E402


def AddMissingTables(doc, msp):
    """The sheet holds only entities: give their layers (colour 7) and standard linetypes the
    table entries that a CAD program would make for them on loading."""
    standard = {name: (description, pattern) for name, description, pattern
                in standards.linetypes()}
    for entity in msp:
        layer = entity.dxf.get("layer", "0")
        if layer not in doc.layers:
            doc.layers.add(layer, color=7)
        linetype = entity.dxf.get("linetype", "BYLAYER")
        if linetype not in doc.linetypes and linetype.upper() in standard:
            description, pattern = standard[linetype.upper()]
            doc.linetypes.add(linetype, pattern=pattern, description=description)


def AddStandInBlocks(doc):
    """Point blocks are meant to be defined by the drawing that receives the file. For the
    picture, a missing block gets a small cross in a circle, so that the audit keeps its
    inserts and every point shows where it stands; its attributes draw as they are."""
    for insert in doc.modelspace().query("INSERT"):
        name = insert.dxf.name
        if name in doc.blocks:
            continue
        block = doc.blocks.new(name=name)
        block.add_circle((0, 0), radius=0.05)
        block.add_line((-0.05, 0), (0.05, 0))
        block.add_line((0, -0.05), (0, 0.05))


def render(source, target, dpi, size):
    # The text styles of the sheet name lettering sizes, not fonts: the default font serves.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    try:
        doc = ezdxf.readfile(source)
    except (IOError, ezdxf.DXFStructureError) as error:
        sys.exit(f"{source}: {error}")
    AddStandInBlocks(doc)
    auditor = doc.audit()
    for error in auditor.errors:
        print(f"{source}: audit: {error.message}", file=sys.stderr)
    msp = doc.modelspace()
    AddMissingTables(doc, msp)
    figure = plt.figure()
    axes = figure.add_axes([0, 0, 1, 1])
    context = RenderContext(doc)
    # A white sheet; colour 7 (the layers' default) then draws black.
    layout = LayoutProperties.from_layout(msp)
    layout.set_colors("#ffffff")
    Frontend(context, MatplotlibBackend(axes)).draw_layout(
        msp, finalize=True, layout_properties=layout)
    # The backend gives the figure the drawing's proportions; the longer side is size inches.
    width, height = figure.get_size_inches()
    scale = size / max(width, height)
    figure.set_size_inches(width * scale, height * scale)
    figure.savefig(target, dpi=dpi, facecolor="#ffffff")
    plt.close(figure)
    counts = {}
    for entity in msp:
        counts[entity.dxftype()] = counts.get(entity.dxftype(), 0) + 1
    print(target + ":", ", ".join(f"{n} {t}" for t, n in sorted(counts.items())))


def main():
    parser = argparse.ArgumentParser(description="Render a DXF file to PNG.")
    parser.add_argument("source", help="the DXF file")
    parser.add_argument("target", help="the PNG file to write")
    parser.add_argument("--dpi", type=int, default=100, help="dots per inch (default 100)")
    parser.add_argument("--size", type=float, default=12,
                        help="width and height of the picture in inches (default 12)")
    args = parser.parse_args()
    render(args.source, args.target, args.dpi, args.size)


if __name__ == "__main__":
    main()
