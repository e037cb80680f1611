# The Debian package: `cpack -G DEB` in the build folder (scripts/package wraps it) makes
# vardek_VERSION_ARCH.deb from the install rules of cmake/install.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARDEK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the VARDEK telephone tone simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "VARDEK simulates the tones of a telephone exchange and keeps its tone timings,
frequencies and two DTMF dialling strings in a 64-byte EEPROM, set over a
serial line. vardek is its configuration program: a full-screen 80x25
terminal program with Italian texts that loads the parameters from DEK.VAR,
finds the device on COM1 or COM2, shows whether it matches the file, edits
the fifteen parameters on a form, then saves the file or writes the changed
bytes to the device.

The package also holds vardek-sim, a simulated device on a pseudo-terminal
for trying vardek without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binaries link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the binary package; the source is the git repository.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
