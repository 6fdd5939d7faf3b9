#!/usr/bin/env bash
# Converts the sample job of examples/ the way a user runs the programs, in one folder: the
# plat sheet with sheetcvt, the field points with markcvt (its layer review answered by keys
# piped on stdin, the listings on a printer file), the points of lot 7 with areacut; both DXF
# files completed by dxfcomplete into drawings that open on their own; then a PNG preview of
# each completed drawing where ezdxf and matplotlib are installed. Stops at the first program
# that fails, and says which.
#
#   run_demo.sh [--no-previews] EXAMPLES_DIR OUTPUT_DIR SHEETCVT MARKCVT AREACUT DXFCOMPLETE \
#               [POINTEXPORT [ARCHIVECVT]]
# With POINTEXPORT, the field points also go to a GeoPackage and to LandXML, and QGIS (where
# python3-qgis is installed) draws points-gis.png from the GeoPackage with its default style.
# With ARCHIVECVT, last, the whole of EXAMPLES_DIR is converted as an archive into
# OUTPUT_DIR/archive.
set -euo pipefail

previews=1
if [[ ${1-} == --no-previews ]]; then
  previews=0
  shift
fi
if (($# < 6 || $# > 8)); then
  echo "usage: $0 [--no-previews] EXAMPLES_DIR OUTPUT_DIR SHEETCVT MARKCVT AREACUT DXFCOMPLETE [POINTEXPORT [ARCHIVECVT]]" >&2
  exit 2
fi
absolute() { if [[ $1 == /* ]]; then echo "$1"; else echo "$PWD/$1"; fi; }
tools=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$1" && pwd)
mkdir -p "$2"
output=$(cd "$2" && pwd)
sheetcvt=$(absolute "$3")
markcvt=$(absolute "$4")
areacut=$(absolute "$5")
dxfcomplete=$(absolute "$6")
pointexport=""
if (($# >= 7)); then pointexport=$(absolute "$7"); fi
archivecvt=$(if (($# == 8)); then absolute "$8"; fi)

cd "$output"
# Results of an earlier run must not pass for this one's.
rm -f SHEET.DXF POINTS.DXF SHEET-COMPLETE.DXF POINTS-COMPLETE.DXF dxfcomplete-*.log entity.sub layers.prn lot7.asc lot7.pts sheet.png points.png \
      sheetcvt.log markcvt.log areacut.log markcvt.keys areacut.answers
rm -f falcon.gpkg falcon.xml pointexport-*.log points-gis.png
rm -rf archive archivecvt.log
# The programs read their tables from the current directory, as in the office.
cp "$examples"/{falcon.txf,tnacadla.ndx,falcon.txt,DC_LAYER,falcon.asc} .

# run LOG PROGRAM ARGS...: the program's screen goes to LOG (stdout is not a terminal, so the
# screen is written row by row); a failure shows the end of the log and stops the demo.
run() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    echo "demo: $(basename "$1") failed with exit status $status; the end of $output/$log:" >&2
    tail -n 12 "$log" >&2
    exit 1
  fi
}
# written FILE...: each file is there and not empty, and a DXF file is complete.
written() {
  local file
  for file; do
    if [[ ! -s $file ]]; then
      echo "demo: $output/$file was not written" >&2
      exit 1
    fi
    if [[ $file == *.DXF && $(tail -n 1 "$file" | tr -d '\r') != EOF ]]; then
      echo "demo: $output/$file does not end with the EOF group" >&2
      exit 1
    fi
  done
}

echo "sheetcvt: the plat sheet falcon.txf, unattended, at 1 inch = 50 feet"
run sheetcvt.log "$sheetcvt" falcon.txf sheet.dxf 50 </dev/null
written SHEET.DXF

echo "markcvt: the field points falcon.txt, unattended; the layer review answered from markcvt.keys"
# Y: edit the table; row 17 (TREE_18_OAK) joins the layer TREE; N: check the names;
# Y: the second listing is acceptable.
printf 'Y17\nTREE\nNY' >markcvt.keys
run markcvt.log env TARNEL_PRINTER=layers.prn "$markcvt" falcon.txt points.dxf 50 0.08 2 MISC 1 \
  <markcvt.keys
written POINTS.DXF layers.prn

echo "areacut: the points of lot 7 that have an elevation, from falcon.asc; answers from areacut.answers"
# Window: north point 7, south point 4, west point 3, east point 4 (the corners of lot 7).
printf 'N\nfalcon\nlot7\nlot7\n7\n4\n3\n4\n' >areacut.answers
run areacut.log "$areacut" <areacut.answers
# A source that is not found ends areacut normally, with its own message.
if ! grep -qx Finished areacut.log; then
  echo "demo: areacut did not finish:" >&2
  tail -n 5 areacut.log >&2
  exit 1
fi
written lot7.asc lot7.pts

echo "dxfcomplete: both DXF files into drawings that open on their own, the points at their elevations"
run dxfcomplete-sheet.log "$dxfcomplete" --layers tnacadla.ndx --scale 50 sheet.dxf SHEET-COMPLETE.DXF
run dxfcomplete-points.log "$dxfcomplete" --scale 50 --z-from ELEV points.dxf POINTS-COMPLETE.DXF
written SHEET-COMPLETE.DXF POINTS-COMPLETE.DXF

if [[ -n $pointexport ]]; then
  echo "pointexport: the field points falcon.txt as a GeoPackage and as LandXML, layers from DC_LAYER"
  run pointexport-gpkg.log "$pointexport" --dc-layer DC_LAYER falcon.txt falcon.gpkg
  run pointexport-xml.log "$pointexport" --dc-layer DC_LAYER falcon.txt falcon.xml
  written falcon.gpkg falcon.xml
fi

if [[ -n $archivecvt ]]; then
  echo "archivecvt: the whole of examples/ as an archive, into archive/ (manifest: archive/manifest.csv)"
  run archivecvt.log "$archivecvt" "$examples" archive
  written archive/manifest.csv archive/falcon.txf.dxf archive/falcon.txt.dxf archive/falcon.txt.prn
fi

previewed=0
drawn_gis=0
if ((previews)) && [[ -n $pointexport ]]; then
  if ! /usr/bin/python3 -c 'import qgis.core' 2>/dev/null; then
    echo "GIS preview skipped: QGIS is not installed (Debian package python3-qgis)."
  else
    echo "preview: falcon.gpkg -> points-gis.png, drawn by QGIS with the file's default style"
    if ! /usr/bin/python3 "$tools/qgis_points.py" --render points-gis.png falcon.gpkg; then
      echo "demo: QGIS did not draw $output/falcon.gpkg with its default style" >&2
      exit 1
    fi
    written points-gis.png
    drawn_gis=1
  fi
fi
if ((previews)); then
  python=""
  for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import ezdxf, matplotlib' 2>/dev/null
    then
      python=$candidate
      break
    fi
  done
  if [[ -z $python ]]; then
    echo "Previews skipped: ezdxf and matplotlib are not installed" \
         "(Debian packages python3-ezdxf and python3-matplotlib)."
  else
    for dxf in SHEET-COMPLETE.DXF POINTS-COMPLETE.DXF; do
      png=$(echo "${dxf%-COMPLETE.DXF}" | tr '[:upper:]' '[:lower:]').png
      echo "preview: $dxf -> $png"
      if ! "$python" "$tools/dxf_preview.py" "$dxf" "$png"; then
        echo "demo: the preview of $output/$dxf failed" >&2
        exit 1
      fi
      written "$png"
    done
    previewed=1
  fi
fi

cat <<EOF

The sample job is converted, in $output:
  SHEET.DXF    the plat sheet, every entity kind (screen: sheetcvt.log; also entity.sub)
  POINTS.DXF   the field points as POINT blocks on their layers (screen: markcvt.log)
  layers.prn   markcvt's printed layer listings, the printer being TARNEL_PRINTER
  lot7.asc     the points of lot 7 that have an elevation (screen: areacut.log)
  lot7.pts     their point numbers
  SHEET-COMPLETE.DXF, POINTS-COMPLETE.DXF
               the two DXF files as whole drawings, to open in any CAD program or GIS; the
               points at their elevations (messages: dxfcomplete-*.log)
EOF
if [[ -n $archivecvt ]]; then
  echo "  archive/     the sample job converted as an archive by archivecvt, with manifest.csv"
fi
if ((previewed)); then
  echo "  sheet.png, points.png  previews of the two completed drawings"
fi
if [[ -n $pointexport ]]; then
  echo "  falcon.gpkg  the field points as GIS data, with a default style (messages: pointexport-*.log)"
  echo "  falcon.xml   the same points as LandXML CgPoints"
fi
if ((drawn_gis)); then
  echo "  points-gis.png  the GeoPackage as QGIS draws it"
fi
