#!/usr/bin/env python3
"""Opens a GeoPackage that pointexport wrote with QGIS, as a user would, and checks that the
default style in it was applied: the points categorized by their column "layer" and labelled
by "point". With --render PNG it also draws the points, as QGIS shows them, into PNG.

  qgis_points.py [--layers N] [--render PNG] GPKG

Exits 0 when the style is applied, 1 when it is not, 77 when QGIS (python3-qgis) is absent."""
import argparse
import os
import sys
import tempfile

if "XDG_RUNTIME_DIR" not in os.environ:
    os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp()  # made 0700, as Qt asks

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
try:
    from qgis.core import (QgsApplication, QgsVectorLayer, QgsMapSettings, QgsMapRendererParallelJob,
                           QgsCategorizedSymbolRenderer)
    from qgis.PyQt.QtCore import QSize
    from qgis.PyQt.QtGui import QColor
except ImportError:
    print("QGIS is not installed (Debian package python3-qgis); check skipped")
    sys.exit(77)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--layers", type=int, help="the number of categories expected")
    parser.add_argument("--render", help="draw the points into this PNG")
    parser.add_argument("gpkg")
    args = parser.parse_args()
    app = QgsApplication([], False)
    app.initQgis()
    problems = []
    layer = QgsVectorLayer(args.gpkg + "|layername=points", "points", "ogr")
    if not layer.isValid():
        problems.append("QGIS cannot open the layer points")
    else:
        renderer = layer.renderer()
        if not isinstance(renderer, QgsCategorizedSymbolRenderer):
            problems.append("the points are drawn by %s, not categorized" % renderer.type())
        elif renderer.classAttribute() != "layer":
            problems.append("categorized by %s, not layer" % renderer.classAttribute())
        elif args.layers is not None and len(renderer.categories()) != args.layers:
            problems.append("%d categories, not %d" % (len(renderer.categories()), args.layers))
        labeling = layer.labeling()
        if not layer.labelsEnabled() or labeling is None:
            problems.append("the points are not labelled")
        elif labeling.settings().fieldName != "point":
            problems.append("labelled by %s, not point" % labeling.settings().fieldName)
    if not problems and args.render:
        settings = QgsMapSettings()
        settings.setLayers([layer])
        settings.setBackgroundColor(QColor(255, 255, 255))
        settings.setOutputSize(QSize(1000, 1000))
        extent = layer.extent()
        extent.scale(1.1)
        settings.setExtent(extent)
        job = QgsMapRendererParallelJob(settings)
        job.start()
        job.waitForFinished()
        if not job.renderedImage().save(args.render, "png"):
            problems.append("cannot write " + args.render)
    for problem in problems:
        print("qgis_points: %s: %s" % (args.gpkg, problem), file=sys.stderr)
    del layer
    app.exitQgis()
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
