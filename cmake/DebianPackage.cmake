# make package: a Debian package of what cmake --install installs, made by CPack's DEB
# generator from the same install rules (docs/packaging.md says why CPack and not debhelper).
# The libraries it needs come from dpkg-shlibdeps reading the program; only what the program
# loads at run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letterkiln)
set(CPACK_PACKAGE_VENDOR "${LETTERKILN_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${LETTERKILN_MAKER_NAME} <${LETTERKILN_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LETTERKILN_MAKER_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bitmap font maker for games")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Letterkiln turns a font into a bitmap font for games and real-time
renderers: it renders the chosen characters with fills, outlines and shadows,
packs them into one texture atlas and writes the atlas PNG with a control file
(BMFont text, XML or binary, Lua, AGK, SpriteKit-style). A window edits the
project with a live atlas and preview; the command line generates headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LETTERKILN_BUILD_NUMBER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's window-system plugins are loaded, not linked, and the default project's font is DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
