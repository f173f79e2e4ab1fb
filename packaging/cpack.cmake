# The Debian package (`cpack -G DEB` in a build folder; scripts/package makes a release build
# for it). Installs under the prefix the build was configured with, which the program was
# built to search for its Heron module.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME camera-remote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Camera Remote Control developers")
set(CPACK_PACKAGE_CONTACT "Camera Remote Control developers <camera-remote@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remotely control Kestrel and Heron cameras")
set(CPACK_PACKAGE_DESCRIPTION "\
Camera Remote Control takes pictures and shows them, saves them as files,
shoots with two cameras at once, focuses, runs live view with the camera's
AF frame and records movies that stop by themselves. It comes with stand-in
Kestrel and Heron camera libraries that simulate the cameras.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies from the shared libraries the program, its libraries and the module link; the
# windows need a platform plugin besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)

include(CPack)
