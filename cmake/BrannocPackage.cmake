# The Debian package of an installation: `cpack -G DEB` in the build folder makes
# brannoc_VERSION_ARCH.deb from what `cmake --install` lays out.
set(BRANNOC_PACKAGE_MAINTAINER "The Brannoc developers <brannoc@users.noreply.github.com>"
    CACHE STRING "The maintainer the package names")

set(CPACK_PACKAGE_NAME brannoc)
set(CPACK_PACKAGE_VENDOR "The Brannoc developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BRANNOC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion browser for the strategy game Quorvel")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRANNOC_PACKAGE_MAINTAINER}")
# A browser: section games would want its programs in /usr/games rather than /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/brannoc/brannoc")
# The libraries come from the built programs; the browser engine's helper process and the
# windowing plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first and indents each line of this long text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brannoc is a desktop browser for playing Quorvel, a turn-based strategy game
played in the web browser. The game is played as usual in the browser inside
Brannoc's window; Brannoc reads the mage's figures from every page, writes
extra information into the pages (power breakdowns, recruiting notes, hero
forecasts, battle losses and summaries) and keeps records of each mage on
disk. Saved passwords go to the desktop's Secret Service.

The package also holds brannoc-cli, which runs the same page handling over
saved pages without a window.")

include(CPack)
