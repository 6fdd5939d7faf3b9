# `cpack -G DEB` in a build folder: a Debian package of the four programs, their man pages
# and the sample job, for /usr. Its library dependencies are found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tarnel-export)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Tarnel export tools: screen-entity sheets and point files to DXF, point windows")
set(CPACK_PACKAGE_DESCRIPTION
    "sheetcvt converts a Tarnel screen-entity file into a DXF file; markcvt turns\n\
a Tarnel point file into DXF point blocks on reviewed layers; areacut copies\n\
the points of a window from one ASCII point file into another; dxfcomplete\n\
turns their DXF files into whole drawings that open on their own.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(TARNEL_PACKAGE_MAINTAINER "Tarnel export tools <tarnel-export@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNEL_PACKAGE_MAINTAINER}")

# Every Debian package carries its copyright file and its changelog in its doc folder; the
# changelog compressed as Debian keeps it (gzip -9 -n: the same bytes on every build).
set(TARNEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(TARNEL_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(TARNEL_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
add_custom_command(OUTPUT ${TARNEL_CHANGELOG}
  COMMAND gzip -9 -n -c ${TARNEL_DEBIAN_DIR}/changelog > ${TARNEL_CHANGELOG}
  DEPENDS ${TARNEL_DEBIAN_DIR}/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(package_changelog ALL DEPENDS ${TARNEL_CHANGELOG})
install(FILES ${TARNEL_DEBIAN_DIR}/copyright ${TARNEL_CHANGELOG} DESTINATION ${TARNEL_DOC_DIR})
set(CPACK_TARNEL_CHANGELOG ${TARNEL_DEBIAN_DIR}/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${TARNEL_DEBIAN_DIR}/check_changelog.cmake)
include(CPack)
