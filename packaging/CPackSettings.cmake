# The Debian package: `cpack -G DEB` in the build folder, or `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Scrivlet developers")
set(CPACK_PACKAGE_CONTACT "Scrivlet developers <scrivlet@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.example.com/scrivlet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "review timer and error list for translated documents")
# Debian wants the long description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Scrivlet measures the review of a translated document and keeps the
reviewer's list of translation errors. While the clock runs it counts the
keystrokes typed into the document's window, pauses after five idle minutes
and stops at a time limit. The error list is exported as an Excel 97-2003
workbook; the editor's report is previewed, printed and exported to PDF.
Scrivlet runs on X11 (under Wayland through XWayland).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(SCRIVLET_PACKAGE_PROGRAMDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${SCRIVLET_INSTALL_PROGRAMDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/postrm.in ${CMAKE_BINARY_DIR}/packaging/debian/postrm @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/debian/postrm)
# dpkg-shlibdeps names the libraries the two binaries link (Qt, X, XCB); these are loaded at run time instead:
# the report's fonts, and the SVG image and icon plug-ins the toolbar icons are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libqt6svg6")
# Qt's own dialogs (file, print preview) in Russian; DejaVu stands in where Liberation has no glyph.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")

include(CPack)
