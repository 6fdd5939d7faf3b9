# Run by cpack before it builds the package: the changelog's newest entry must be the version
# being packaged, or the package would describe another release than the one it holds.
file(STRINGS "${CPACK_TARNEL_CHANGELOG}" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_TARNEL_CHANGELOG} has no entry for version "
                      "${CPACK_PACKAGE_VERSION} at its top; its first line is: ${newest}")
endif()
