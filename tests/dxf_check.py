"""Reads a DXF file with ezdxf for the tests: prints one line per entity type in the ENTITIES
section ("TYPE count"), then the audit's error messages ("audit: message")."""
import collections
import sys

import ezdxf


def main(path, audit):
    doc = ezdxf.readfile(path)
    counts = collections.Counter(entity.dxftype() for entity in doc.modelspace())
    # Vertices and sequence ends belong to their polyline or insert in ezdxf's model.
    for polyline in doc.modelspace().query("POLYLINE"):
        counts["VERTEX"] += len(polyline.vertices)
        counts["SEQEND"] += 1
    for insert in doc.modelspace().query("INSERT"):
        if insert.attribs:
            counts["ATTRIB"] += len(insert.attribs)
            counts["SEQEND"] += 1
    for name, count in sorted(counts.items()):
        print(name, count)
    if audit:
        for error in doc.audit().errors:
            print("audit:", error.message)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] == "1")
