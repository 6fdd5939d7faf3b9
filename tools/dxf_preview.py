#!/usr/bin/python3
"""Renders a DXF file to a PNG picture, to look at what a converter drew.

    /usr/bin/python3 tools/dxf_preview.py IN.dxf OUT.png [--dpi N] [--size INCHES]

Uses ezdxf's drawing add-on with matplotlib (Debian: python3-ezdxf, python3-matplotlib), on a
white sheet. Give it a whole drawing, as dxfcomplete writes one: in a file of entities only the
audit drops what the drawing would have defined (point blocks and their labels, linetypes).
The file is audited first and the audit's errors are printed; a file that ezdxf cannot read
stops with its message.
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


def render(source, target, dpi, size):
    # The text styles of the sheet name lettering sizes, not fonts: the default font serves.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    try:
        doc = ezdxf.readfile(source)
    except (IOError, ezdxf.DXFStructureError) as error:
        sys.exit(f"{source}: {error}")
    auditor = doc.audit()
    for error in auditor.errors:
        print(f"{source}: audit: {error.message}", file=sys.stderr)
    msp = doc.modelspace()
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
