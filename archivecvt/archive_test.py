#!/usr/bin/env python3
"""archivecvt on a generated archive of nested job folders, good, bad and odd files, run as the
real program; what it writes is read back with ezdxf (tools/check_dxf.py), ogrinfo and a LandXML
parser. Programs that hang or crash are stand-ins named by ARCHIVECVT_<PROGRAM>.

    archive_test.py ARCHIVECVT EXAMPLES_DIR [unittest arguments]
"""
import csv
import hashlib
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

ARCHIVECVT = ""
EXAMPLES = ""
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK_DXF = os.path.join(HERE, "..", "tools", "check_dxf.py")


def program(name):
    """The build tree's program beside archivecvt's folder, as archivecvt finds it."""
    path = os.path.join(os.path.dirname(ARCHIVECVT), "..", name, name)
    return path if os.access(path, os.X_OK) else shutil.which(name)


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as file:
        return file.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def make_archive(root):
    """Nested jobs: good files, the odd forms files take, and files that must fail or be
    skipped. Paths are bytes, so that a name that is not text can be made."""
    sheet, points, table, dc_layer = (example(n) for n in ("falcon.txf", "falcon.txt",
                                                           "tnacadla.ndx", "DC_LAYER"))
    files = {
        b"office/tnacadla.ndx": table,
        b"office/DC_LAYER": dc_layer,
        b"office/1991/falcon/falcon.txf": sheet,
        b"office/1991/falcon/falcon.txt": points,
        b"office/1991/falcon/falcon.asc": example("falcon.asc"),
        b"office/1991/unix/lf.txt": points.replace(b"\r\n", b"\n"),
        b"office/1991/unix/lf.txf": sheet.replace(b"\r\n", b"\n"),
        b"office/1991/dos/ctrlz.txt": points + b"\x1a",
        b"office/1991/twins/Falcon.txt": points,
        b"office/1991/twins/falcon.txt": points.replace(b"IP SET", b"IP REBAR"),
        b"office/1991/odd/empty.txt": b"",
        b"office/1991/odd/notes.txt": b"Call the county about lot 7.\r\n",
        b"office/1991/odd/bad record.txt": points.replace(b"10,5116.803,10051.821,0.00,IP SET",
                                                           b"10,5116.803"),
        b"office/1991/odd/caf\xe9.txt": points,
        b"office/1991/odd/readme.doc": b"not a Tarnel file\r\n",
        b"office/1992/illegal/DC_LAYER": dc_layer.replace(b"TREE\r\n", b"TREE.OAK\r\n"),
        b"office/1992/illegal/trees.txt": points,
        b"office/1992/scaled/archivecvt.ini": b"# this job was drawn at 1 inch = 20 feet\n"
                                              b"scale = 20\ndigits = 3\n",
        b"office/1992/scaled/falcon.txf": sheet,
        b"loose/no-table.txf": sheet,
        b"loose/points.txt": points,
        b".archivecvt/points.txt": points,
    }
    for path, data in files.items():
        write(os.path.join(root, path), data)
    os.symlink(b"../office/1991/falcon/falcon.txt", os.path.join(root, b"loose/inside-link.txt"))
    os.symlink(b"/etc/passwd", os.path.join(root, b"loose/outside-link.txt"))
    return files


def snapshot(root):
    """Every entry below root: its kind, mode, size, modification time and content hash."""
    entries = {}
    for folder, names, files in os.walk(root):
        for name in names + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            digest = ""
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as file:
                    digest = hashlib.sha256(file.read()).hexdigest()
            entries[os.path.relpath(path, root)] = (info.st_mode, info.st_size,
                                                    info.st_mtime_ns, digest)
    return entries


def unescape(path):
    """The bytes of a path as the manifest writes it (\\xHH for each byte that is not text)."""
    return re.sub(rb"\\x([0-9A-F]{2})", lambda m: bytes([int(m.group(1), 16)]),
                  path.encode("utf-8"))


def rows(dest):
    with open(os.path.join(dest, b"manifest.csv"), newline="", encoding="utf-8") as file:
        return {row["path"]: row for row in csv.DictReader(file)}


def run(source, dest, *options, env=None, check=None):
    result = subprocess.run([ARCHIVECVT, *options, source, dest], capture_output=True,
                            env={**os.environ, **(env or {})})
    if check is not None and result.returncode != check:
        raise AssertionError(f"exit status {result.returncode}, not {check}:\n"
                             f"{result.stdout.decode(errors='replace')}"
                             f"{result.stderr.decode(errors='replace')}")
    return result


def fake(folder, name, body):
    """A stand-in program: a shell script that may hang, crash, or run the real one."""
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)
    return path


def tree(dest):
    """DEST's files and their bytes, the working folder left out; GeoPackage and LandXML files
    hold the time they were written, so only their presence counts."""
    found = {}
    for folder, names, files in os.walk(dest):
        names[:] = [n for n in names if n != b".archivecvt"]
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                data = file.read()
            if name.endswith((b".gpkg", b".xml")) or name == b"manifest.csv":
                data = b""
            found[os.path.relpath(path, dest)] = data
    return found


def rows_without_seconds(dest):
    return {path: {k: v for k, v in row.items() if k != "seconds"}
            for path, row in rows(dest).items()}


class ArchiveTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="archivecvt-test-").encode()
        self.source = os.path.join(self.scratch, b"source")
        self.dest = os.path.join(self.scratch, b"dest")
        self.files = make_archive(self.source)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_archive_converts_with_a_row_for_every_file(self):
        before = snapshot(self.source)
        result = run(self.source, self.dest, check=1)
        table = rows(self.dest)
        self.assertEqual(sorted(table), list(table), "rows are sorted by path")
        expected = {p.decode("utf-8", "backslashreplace").replace("\\xe9", "\\xE9")
                    for p in self.files if not p.startswith(b".archivecvt/")}
        expected |= {"loose/inside-link.txt", "loose/outside-link.txt", ".archivecvt"}
        self.assertEqual(expected, set(table))
        status = {path: row["status"] for path, row in table.items()}
        for path in ("office/1991/falcon/falcon.txf", "office/1991/falcon/falcon.txt",
                     "office/1991/unix/lf.txt", "office/1991/unix/lf.txf",
                     "office/1991/dos/ctrlz.txt", "office/1991/twins/Falcon.txt",
                     "office/1991/twins/falcon.txt", "office/1991/odd/caf\\xE9.txt",
                     "office/1992/scaled/falcon.txf", "loose/points.txt",
                     "loose/inside-link.txt"):
            self.assertEqual("converted", status[path], table[path]["reason"])
        for path in ("office/1991/odd/empty.txt", "office/1991/odd/notes.txt",
                     "office/1991/odd/readme.doc", "loose/outside-link.txt", ".archivecvt",
                     "office/tnacadla.ndx"):
            self.assertEqual("skipped", status[path], path)
        self.assertEqual("empty file", table["office/1991/odd/empty.txt"]["reason"])
        self.assertEqual("office/1991/odd/bad record.txt:11: Illegal function call in markcvt: "
                         '"10,5116.803"', table["office/1991/odd/bad record.txt"]["reason"])
        self.assertIn("markcvt refused the layer table: Layer # 16 Contains Illegal Character .",
                      table["office/1992/illegal/trees.txt"]["reason"])
        self.assertIn("no tnacadla.ndx", table["loose/no-table.txf"]["reason"])
        self.assertEqual("54", table["office/1991/falcon/falcon.txt"]["counts"])
        self.assertEqual(hashlib.sha256(self.files[b"loose/points.txt"]).hexdigest(),
                         table["loose/points.txt"]["sha256"])
        summary = result.stdout.decode()
        self.assertIn("failed: loose/no-table.txf: no tnacadla.ndx", summary)
        self.assertEqual(before, snapshot(self.source), "SOURCE is not touched")
        self.assertEqual([b"lock"], os.listdir(os.path.join(self.dest, b".archivecvt")))
        self.check_outputs(table)

    def check_outputs(self, table):
        outputs = [os.path.join(self.dest, unescape(out)) for row in table.values()
                   for out in row["outputs"].split(";") if out]
        sheets = [p for p in outputs if p.endswith(b".txf.dxf")]
        points = [p for p in outputs if p.endswith(b".txt.dxf")]
        self.assertEqual(0, subprocess.run([sys.executable, CHECK_DXF, "--complete", *sheets])
                         .returncode)
        self.assertEqual(0, subprocess.run([sys.executable, CHECK_DXF, "--complete",
                                            "--z-from", "ELEV", *points]).returncode)
        cafe = os.path.join(self.dest, b"office/1991/odd/caf\xe9.txt.dxf")
        self.assertTrue(os.path.exists(cafe), "a name that is not text keeps its bytes")
        for path in outputs:
            self.assertTrue(os.path.exists(path), path)
            if path.endswith(b".gpkg"):
                listing = subprocess.run(["ogrinfo", "-so", "-al", path], capture_output=True, errors="replace",
                                         text=True)
                self.assertEqual(0, listing.returncode, listing.stderr)
                self.assertIn("Feature Count: 54", listing.stdout)
                self.assertIn("elevation: Real", listing.stdout)
            elif path.endswith(b".xml"):
                root = ElementTree.parse(path).getroot()
                self.assertTrue(root.tag.endswith("LandXML"))
                self.assertEqual(54, sum(e.tag.endswith("CgPoint") for e in root.iter()))
        with open(os.path.join(self.dest, b"office/1991/falcon/falcon.txt.prn"), "rb") as file:
            self.assertIn(b"Layer No.    Old Name", file.read())

    def test_second_run_converts_nothing_and_a_change_is_converted_again(self):
        run(self.source, self.dest, check=1)
        first = rows(self.dest)
        again = run(self.source, self.dest, check=1)
        self.assertIn(b"Nothing to convert", again.stdout)
        self.assertEqual(first, rows(self.dest))
        path = os.path.join(self.source, b"loose/points.txt")
        write(path, self.files[b"loose/points.txt"].replace(b"IP SET", b"IP FOUND"))
        os.remove(os.path.join(self.dest, b"office/1991/falcon/falcon.txf.dxf"))
        third = run(self.source, self.dest, check=1)
        converted = [line for line in third.stdout.decode().splitlines()
                     if line.startswith("converted ")]
        self.assertEqual(["loose/points.txt", "office/1991/falcon/falcon.txf"],
                         sorted(line.split()[1] for line in converted))
        retried = run(self.source, self.dest, "--retry-failed", check=1)
        self.assertIn(b"failed loose/no-table.txf", retried.stdout)
        self.assertNotIn(b"converted", retried.stdout.split(b"\n0 converted")[0])

    def test_a_hang_and_a_crash_spoil_only_their_own_rows(self):
        write(os.path.join(self.source, b"office/1991/hang/slow.txf"),
              self.files[b"office/1991/falcon/falcon.txf"].replace(b"scale: 50", b"scale: 51"))
        write(os.path.join(self.source, b"office/1991/crash/crash.txt"),
              self.files[b"loose/points.txt"] + b"99,1,1,1,CRASH\r\n")
        folder = self.scratch.decode()
        hang = fake(folder, "sheetcvt", 'grep -q "scale: 51" SOURCE.TXF && exec sleep 600\n'
                                        f'exec "{program("sheetcvt")}" "$@"')
        crash = fake(folder, "markcvt", "grep -q CRASH POINTS.TXT && kill -SEGV $$\n"
                                        f'exec "{program("markcvt")}" "$@"')
        started = time.monotonic()
        run(self.source, self.dest, "--timeout", "2",
            env={"ARCHIVECVT_SHEETCVT": hang, "ARCHIVECVT_MARKCVT": crash}, check=1)
        self.assertLess(time.monotonic() - started, 30)
        table = rows(self.dest)
        self.assertEqual("sheetcvt did not finish within 2 s and was stopped",
                         table["office/1991/hang/slow.txf"]["reason"])
        self.assertIn("markcvt was ended by signal 11", table["office/1991/crash/crash.txt"]["reason"])
        for path in ("office/1991/falcon/falcon.txf", "office/1991/falcon/falcon.txt"):
            self.assertEqual("converted", table[path]["status"])
        self.assertEqual([b"lock"], os.listdir(os.path.join(self.dest, b".archivecvt")))

    def test_pointexport_writes_the_point_files_as_data(self):
        """With a stand-in pointexport that writes its command line: each point file gets its
        GeoPackage and LandXML under the names the row lists, with the folder's DC_LAYER and
        the CRS of the settings."""
        write(os.path.join(self.source, b"office/1991/archivecvt.ini"), b"crs = EPSG:2229\n")
        stand_in = fake(self.scratch.decode(), "pointexport",
                        'for last; do :; done\necho "$@" >"$last"\necho "54 points written" >&2')
        run(self.source, self.dest, env={"ARCHIVECVT_POINTEXPORT": stand_in}, check=1)
        table = rows(self.dest)
        row = table["office/1991/falcon/falcon.asc"]
        self.assertEqual(("converted", "54"), (row["status"], row["counts"]))
        self.assertEqual("office/1991/falcon/falcon.asc.gpkg;office/1991/falcon/falcon.asc.xml",
                         row["outputs"])
        with open(os.path.join(self.dest, b"office/1991/falcon/falcon.asc.xml")) as file:
            self.assertEqual("--dc-layer DC_LAYER --crs EPSG:2229 POINTS.ASC POINTS.XML\n",
                             file.read())
        self.assertEqual(4, len(table["loose/points.txt"]["outputs"].split(";")))
        with open(os.path.join(self.dest, b"loose/points.txt.gpkg")) as file:
            self.assertEqual("POINTS.TXT POINTS.GPKG\n", file.read())  # no DC_LAYER above

    def stopped_then_resumed(self, stop):
        """A run stopped half-way by stop(process), then run again, against one whole run."""
        whole = os.path.join(self.scratch, b"whole")
        run(self.source, whole, check=1)
        slow = fake(self.scratch.decode(), "dxfcomplete",
                    f'sleep 0.3\nexec "{program("dxfcomplete")}" "$@"')
        process = subprocess.Popen([ARCHIVECVT, "-j", "2", self.source, self.dest],
                                   stdout=subprocess.PIPE, env={**os.environ,
                                                                "ARCHIVECVT_DXFCOMPLETE": slow})
        time.sleep(1.2)
        stop(process)
        process.communicate()
        halfway = rows(self.dest) if os.path.exists(os.path.join(self.dest, b"manifest.csv")) \
            else {}
        self.assertLess(len([r for r in halfway.values() if r["status"] == "converted"]), 12)
        run(self.source, self.dest, check=1)
        self.assertEqual(tree(whole), tree(self.dest))
        self.assertEqual(rows_without_seconds(whole), rows_without_seconds(self.dest))
        self.assertEqual([b"lock"], os.listdir(os.path.join(self.dest, b".archivecvt")))
        return process.returncode

    def test_stopped_by_sigterm_and_run_again_ends_as_one_run(self):
        status = self.stopped_then_resumed(lambda process: process.send_signal(signal.SIGTERM))
        self.assertEqual(-signal.SIGTERM, status)

    def test_killed_and_run_again_ends_as_one_run(self):
        self.stopped_then_resumed(lambda process: process.kill())

    def test_dest_inside_source_is_left_out_of_the_walk(self):
        dest = os.path.join(self.source, b"converted")
        before = snapshot(self.source)
        run(self.source, dest, check=1)
        run(self.source, dest, check=1)
        self.assertFalse(any(path.startswith("converted") for path in rows(dest)))
        after = {k: v for k, v in snapshot(self.source).items()
                 if not k.startswith(b"converted")}
        self.assertEqual(before, after)

    def test_bad_usage_exits_2(self):
        for arguments in ([], [self.source], ["--digits", "x", self.source, self.dest],
                          ["--bogus", self.source, self.dest], [self.source, self.scratch],
                          [self.source, self.source]):
            result = subprocess.run([ARCHIVECVT, *arguments], capture_output=True)
            self.assertEqual(2, result.returncode, arguments)
            self.assertIn(b"archivecvt: ", result.stderr)


if __name__ == "__main__":
    ARCHIVECVT, EXAMPLES = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
