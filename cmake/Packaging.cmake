# `cpack -G DEB` in a build folder: a Debian package of the four programs, their man pages
# and the sample job, for /usr. Its library dependencies are found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tarnel-export)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Tarnel export tools: screen-entity sheets and point files to DXF, point windows")
set(CPACK_PACKAGE_DESCRIPTION
    "sheetcvt converts a Tarnel screen-entity file into a DXF file; markcvt turns a Tarnel\n\
point file into DXF point blocks on reviewed layers; areacut copies the points of a window\n\
from one ASCII point file into another; dxfcomplete turns their DXF files into whole\n\
drawings that open on their own.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(TARNEL_PACKAGE_MAINTAINER "Tarnel export tools <tarnel-export@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNEL_PACKAGE_MAINTAINER}")
include(CPack)
