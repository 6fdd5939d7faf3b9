#!/usr/bin/env python3
"""Reads DXF files with two independent readers, ezdxf (with its audit) and GDAL's ogrinfo,
and says for each file what it holds.

    check_dxf.py [--require] [--expect KIND,KIND...] [--complete [--same-as IN.dxf]
                 [--z-from TAG]] FILE.dxf...

Exit status 0 when every file loads in every reader present, 1 when a file is refused (or
lacks an expected entity kind), 77 when neither reader is installed. With --require a missing
reader is a failure, not a skip.

A file of entities only is meant to be read into a drawing that defines its layers, styles and
blocks: what ezdxf's audit fixes or deletes in it is reported, not failed. A --complete file
must open on its own: any audit fix or deleted entity fails it, ogrinfo must find the block of
every INSERT and, with DXF_INLINE_BLOCKS FALSE, list each INSERT of attributes as a feature
with its BlockAttributes, and ogr2ogr must write it as a GeoPackage. --same-as: the file must
hold as many entities of every kind as IN.dxf. --z-from TAG: each INSERT must stand at the
elevation its attribute TAG holds.
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def entity_counts(doc):
    """Entity kinds and counts of the ENTITIES section as the file holds them: ezdxf keeps
    vertices, attributes and sequence ends inside their polyline or insert."""
    msp = doc.modelspace()
    counts = collections.Counter(entity.dxftype() for entity in msp)
    for polyline in msp.query("POLYLINE"):
        counts["VERTEX"] += len(polyline.vertices)
        counts["SEQEND"] += 1
    for insert in msp.query("INSERT"):
        if insert.attribs:
            counts["ATTRIB"] += len(insert.attribs)
            counts["SEQEND"] += 1
    return counts


def ezdxf_report(ezdxf, path):
    """The entity counts as read, the audit's errors and fixes, and what the audit deleted."""
    doc = ezdxf.readfile(path)
    before = entity_counts(doc)
    auditor = doc.audit()
    deleted = before - entity_counts(doc)
    return (before, [error.message for error in auditor.errors],
            [fix.message for fix in auditor.fixes], deleted)


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, errors="replace")
    return result.returncode, result.stdout + result.stderr


def ogrinfo_problem(path):
    """None when ogrinfo reads the file, else what went wrong."""
    status, output = run(["ogrinfo", "-ro", "-al", "-q", path])
    if status != 0 or "ERROR" in output:
        # A refused file makes ogrinfo list every driver it tried; the first lines say why.
        return "ogrinfo (exit status %d): %s" % (status, " / ".join(output.strip().splitlines()[:3]))
    return None


def insert_features(path):
    """The INSERT features ogrinfo lists with blocks kept whole: (x, y, z, attributes)."""
    status, output = run(["ogrinfo", "-ro", "-al", "--config", "DXF_INLINE_BLOCKS", "FALSE",
                          path])
    features, attributes = [], None
    for line in output.splitlines():
        line = line.strip()
        if line.startswith("OGRFeature("):
            attributes = None
        elif line.startswith("BlockAttributes (StringList) = "):
            items = line.split("=", 1)[1].strip()
            items = items[items.index(":") + 1:-1] if ":" in items else ""
            attributes = dict((item.split(" ", 1) + [""])[:2] for item in items.split(","))
        elif line.startswith("POINT") and attributes is not None:
            numbers = line[line.index("(") + 1:line.index(")")].split()
            x, y, z = (float(n) for n in (numbers + ["0"])[:3])
            features.append((x, y, z, attributes))
    return status, output, features


def complete_problems(path, counts, z_tag):
    """What keeps GDAL from reading a completed file as a whole drawing."""
    problems = []
    status, output = run(["ogrinfo", "-ro", "-al", "-q", path])
    missing = [line for line in output.splitlines() if "does not exist" in line]
    if missing:
        problems.append("ogrinfo: %d warnings such as: %s" % (len(missing), missing[0].strip()))
    status, output, features = insert_features(path)
    inserts = sum(1 for feature in features)
    if counts.get("ATTRIB") and inserts != counts["SEQEND"] - polylines(counts):
        problems.append("ogrinfo (DXF_INLINE_BLOCKS FALSE): %d INSERT features with "
                        "BlockAttributes, %d INSERTs with attributes in the file"
                        % (inserts, counts["SEQEND"] - polylines(counts)))
    if z_tag:
        wrong = []
        for x, y, z, attributes in features:
            try:
                wanted = float(attributes.get(z_tag, ""))
            except ValueError:
                continue
            if abs(z - wanted) > 1e-9:
                wrong.append("(%g, %g) at Z %g, %s %g" % (x, y, z, z_tag, wanted))
        if wrong:
            problems.append("%d INSERTs not at their %s, such as %s" % (len(wrong), z_tag, wrong[0]))
    with tempfile.TemporaryDirectory() as scratch:
        target = os.path.join(scratch, "out.gpkg")
        status, output = run(["ogr2ogr", "-f", "GPKG", target, path])
        if status != 0 or "ERROR" in output:
            problems.append("ogr2ogr -f GPKG (exit status %d): %s"
                            % (status, " / ".join(output.strip().splitlines()[:3])))
    return problems


def polylines(counts):
    return counts.get("POLYLINE", 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--require", action="store_true",
                        help="a missing reader is a failure")
    parser.add_argument("--expect", default="",
                        help="entity kinds each file must hold, comma-separated")
    parser.add_argument("--complete", action="store_true",
                        help="the files must open on their own: no audit fix, nothing deleted")
    parser.add_argument("--same-as", metavar="IN.dxf",
                        help="with --complete: as many entities of every kind as this file")
    parser.add_argument("--z-from", metavar="TAG",
                        help="with --complete: each INSERT at the elevation of its TAG")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    expected = [kind for kind in args.expect.upper().split(",") if kind]

    try:
        import ezdxf
    except ImportError:
        ezdxf = None
    have_ogrinfo = shutil.which("ogrinfo") is not None
    for reader, present in (("ezdxf (python3-ezdxf)", ezdxf), ("ogrinfo (gdal-bin)", have_ogrinfo)):
        if not present:
            print("%s is not installed: %s" % (reader, "required" if args.require else "skipped"))
    if args.require and not (ezdxf and have_ogrinfo):
        return 1
    if not ezdxf and not have_ogrinfo:
        return SKIPPED

    failed = False
    for path in args.files:
        problems, notes = [], []
        summary = ""
        counts = collections.Counter()
        if ezdxf:
            try:
                counts, errors, fixes, deleted = ezdxf_report(ezdxf, path)
            except Exception as error:  # any refusal of the file is its failure
                errors, fixes, deleted = [], [], collections.Counter()
                problems.append("ezdxf cannot read it: %s" % error)
            problems += ["ezdxf audit: " + message for message in errors]
            lost = ", ".join("%s %d" % item for item in sorted(deleted.items()))
            if args.complete:
                problems += ["ezdxf audit fixed: " + message for message in fixes]
                if lost:
                    problems.append("ezdxf audit deleted: " + lost)
            elif fixes:
                notes.append("ezdxf audit: %d fixes%s, as expected of entities without their"
                             " drawing" % (len(fixes), "; deleted " + lost if lost else ""))
            problems += ["no %s entity" % kind for kind in expected if not counts[kind]]
            if not counts and not problems:
                problems.append("no entity at all")
            if args.same_as:
                source = ezdxf_report(ezdxf, args.same_as)[0]
                if source != counts:
                    problems.append("entities differ from %s: %s there, %s here" % (
                        args.same_as, dict(sorted(source.items())), dict(sorted(counts.items()))))
            summary = ", ".join("%s %d" % item for item in sorted(counts.items()))
        if have_ogrinfo:
            problem = ogrinfo_problem(path)
            if problem:
                problems.append(problem)
            elif args.complete:
                problems += complete_problems(path, counts, args.z_from)
        print("%s: %s%s" % (path, "FAILED" if problems else "ok",
                            "  (%s)" % summary if summary else ""))
        for line in notes + problems:
            print("  " + line)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
