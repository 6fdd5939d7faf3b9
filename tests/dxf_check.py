"""Reads a DXF file with ezdxf for the tests, through the tree's one DXF checker
(tools/check_dxf.py): prints one line per entity type in the ENTITIES section ("TYPE count"),
then, when asked, the audit's error messages ("audit: message")."""
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import check_dxf  # noqa: E402


def main(path, audit):
    counts, errors, _, _ = check_dxf.ezdxf_report(ezdxf, path)
    for name, count in sorted(counts.items()):
        print(name, count)
    if audit:
        for message in errors:
            print("audit:", message)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] == "1")
