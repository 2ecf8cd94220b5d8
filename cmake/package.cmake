# The Debian package: `cpack` in a build folder makes kelto-solitaire_<version>_<arch>.deb
# from the install rules (the program, its desktop entry and icons). scripts/package.sh
# builds and packs it in one step.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelto-solitaire)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven one-player card games with faces drawn at run time")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelto Solitaire offers Solitaire (turning three cards or one), Klondike, Pyramid, Golf,\nGaps, two-pack Spider and Yukon. Every card face is drawn at run time at a size that\nfollows the window, and every move is animated.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane <kelto-solitaire@orvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELTO_HOME_PAGE_ADDRESS})
# The libraries the program links are found by dpkg-shlibdeps. Beside them it needs what
# it loads itself: Qt's desktop plugins (the X11 one among them), the sound server's
# client library (loaded when the first sound plays) and the fonts its dialogs are
# measured in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libpulse0, fonts-liberation2")
include(CPack)
