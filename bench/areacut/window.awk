# The same two passes as areacut, for timing against it: pass the source twice.
#   awk -v north=N -v south=S -v west=W -v east=E -v zero=0|1 -v pts=LIST -v asc=POINTS \
#       -f window.awk SOURCE SOURCE
# Point numbers are taken as whole numbers, as the generated files hold them.
function floor(x) { return (x < int(x)) ? int(x) - 1 : int(x) }
function abs(x) { return x < 0 ? -x : x }

BEGIN { RS = "\r\n"; FS = ","; ORS = "\r\n" }

FNR == NR {
  n = $1 + 0
  if (!foundNorth && n == north) { north = -(floor($2) + 1); foundNorth = 1 }
  if (!foundSouth && n == south) { south = -(floor($2) - 1); foundSouth = 1 }
  if (!foundEast && n == east) { east = -(floor($3) + 1); foundEast = 1 }
  if (!foundWest && n == west) { west = -(floor($3) - 1); foundWest = 1 }
  next
}

FNR == 1 {
  north = abs(north); south = abs(south); east = abs(east); west = abs(west)
  print "EEEEEE" > pts
  print "      " > pts
}

{
  n = $1 + 0
  if ($2 <= north && $2 >= south && $3 <= east && $3 >= west && zero + $4 >= 1) {
    line = $0
    sub(/^ +/, "", line)
    sub(/ +$/, "", line)
    print ((n < 0) ? "" : " ") n " " > pts
    print line > asc
  }
}

END {
  print "EEEEEE" > pts
  print "ZZZZZZZZZZZ" > pts
}
