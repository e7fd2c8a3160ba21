# The Debian package (cpack -G DEB in a release build): everything the install rules lay out under
# /usr, the binary stripped, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentovale)
set(CPACK_PACKAGE_VENDOR KORVELAB3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KORVELAB3 <korvelab3@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rescue astronauts adrift in space with a hook on a rope")
# Wrapped for 80-column terminals; CPack indents every line after the first.
set(CPACK_PACKAGE_DESCRIPTION "A 2D physics game: your spaceship fires a hook on a segmented rope. Aim it,
grip the astronauts drifting in space and reel them aboard before their oxygen
runs out.
.
Forty-eight levels in four worlds, from Earth orbit to Jupiter, add asteroids
whose gravity bends your shots, laser walls that switch on and off on
timetables, patrolling aliens that push the rope away, and satellites in the
way. Fast clears earn full batteries, and batteries open the next worlds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/korvelab3/zentovale)
# Files and folders as Debian expects them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
