#!/usr/bin/env python3
"""Reads DXF files with two independent readers, ezdxf (with its audit) and GDAL's ogrinfo,
and says for each file what it holds.

    check_dxf.py [--require] [--expect KIND,KIND...] FILE.dxf...

Exit status 0 when every file loads in every reader present, 1 when a file is refused (or
lacks an expected entity kind), 77 when neither reader is installed. With --require a missing
reader is a failure, not a skip.
"""
import argparse
import collections
import shutil
import subprocess
import sys

SKIPPED = 77


def ezdxf_counts(ezdxf, path):
    """Entity kinds and counts of the ENTITIES section, and the audit's error messages."""
    doc = ezdxf.readfile(path)
    counts = collections.Counter(entity.dxftype() for entity in doc.modelspace())
    # ezdxf keeps vertices and attributes inside their polyline or insert.
    for polyline in doc.modelspace().query("POLYLINE"):
        counts["VERTEX"] += len(polyline.vertices)
    for insert in doc.modelspace().query("INSERT"):
        counts["ATTRIB"] += len(insert.attribs)
    return counts, [error.message for error in doc.audit().errors]


def ogrinfo_problem(path):
    """None when ogrinfo reads the file, else what went wrong."""
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, text=True,
                         errors="replace")
    output = run.stdout + run.stderr
    if run.returncode != 0 or "ERROR" in output:
        # A refused file makes ogrinfo list every driver it tried; the first lines say why.
        return "ogrinfo (exit status %d): %s" % (
            run.returncode, " / ".join(output.strip().splitlines()[:3]))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--require", action="store_true",
                        help="a missing reader is a failure")
    parser.add_argument("--expect", default="",
                        help="entity kinds each file must hold, comma-separated")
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
        problems = []
        summary = ""
        if ezdxf:
            try:
                counts, audit = ezdxf_counts(ezdxf, path)
            except Exception as error:  # any refusal of the file is its failure
                counts, audit = collections.Counter(), []
                problems.append("ezdxf cannot read it: %s" % error)
            problems += ["ezdxf audit: " + message for message in audit]
            problems += ["no %s entity" % kind for kind in expected if not counts[kind]]
            if not counts and not problems:
                problems.append("no entity at all")
            summary = ", ".join("%s %d" % item for item in sorted(counts.items()))
        if have_ogrinfo:
            problem = ogrinfo_problem(path)
            if problem:
                problems.append(problem)
        print("%s: %s%s" % (path, "FAILED" if problems else "ok",
                            "  (%s)" % summary if summary else ""))
        for problem in problems:
            print("  " + problem)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
