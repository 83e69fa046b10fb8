# The Debian package: `cpack -G DEB` in a build tree (scripts/package makes
# the release one). Installed below /usr, so the udev rule lands in
# /usr/lib/udev/rules.d.
set(CPACK_PACKAGE_NAME "vdl-k42-warden")
set(CPACK_PACKAGE_VENDOR "VDL-K42 WARDEN developers")
# No public address exists yet: the reserved .invalid domain says so.
set(CPACK_PACKAGE_CONTACT "VDL-K42 WARDEN developers <warden@vdlk42.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration suite for VDL-K42 WARDEN gaming peripherals")
set(CPACK_PACKAGE_DESCRIPTION
    "Configures VDL-K42 WARDEN mice, keyboards, mousepads and headsets: lighting, key
assignments, macros, DPI stages, sound settings and profiles. A udev rule gives
the logged-in user access to the devices without root.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
# Installs through DESTDIR with the real prefix /usr, whatever the tree was
# configured with, so that the install step's check for a /usr prefix puts
# the udev rule inside the package and never onto the packing machine.
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/debian/postinst;${CMAKE_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES OFF)
include(CPack)
