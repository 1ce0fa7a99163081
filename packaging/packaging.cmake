# What a desktop and a package manager need besides the program, and the Debian package itself
# (cpack -G DEB in a Release build; scripts/package does it all in one command).
#
# The AppStream metainfo and the manual page are installed with the program wherever it goes;
# the copyright and the changelog only into the package (component "debian"), where Debian's
# policy asks for them. The version is the project's, from project(VERSION) alone.
include(GNUInstallDirs)

# A Windows build is packed as a zip of the program and a short read-me, with none of the rest:
# chromoring-<version>-windows.zip in the build folder, made with the program.
if(WIN32)
  set(zip_stage ${CMAKE_BINARY_DIR}/packaging/zip)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${zip_stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
  set(CHROMORING_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/chromoring-${PROJECT_VERSION}-windows.zip)
  add_custom_command(OUTPUT ${CHROMORING_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:chromoring_program> ${zip_stage}/chromoring.exe
    COMMAND ${CMAKE_STRIP} ${zip_stage}/chromoring.exe
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage}
            ${CMAKE_COMMAND} -E tar cf ${CHROMORING_WINDOWS_ZIP} --format=zip chromoring.exe README.txt
    DEPENDS chromoring_program ${zip_stage}/README.txt
    COMMENT "Packing chromoring.exe and its read-me")
  add_custom_target(windows_zip ALL DEPENDS ${CHROMORING_WINDOWS_ZIP})
  return()
endif()

# The project has no public home yet: the id and the addresses below stand in for it until it
# has one, and a distributor sets them when configuring.
set(CHROMORING_APP_ID "org.example.chromoring" CACHE STRING
    "AppStream id of the program: the reverse domain of its home, then its name")
set(CHROMORING_HOMEPAGE "https://chromoring.example.org/" CACHE STRING
    "The program's home page, ending in a slash; its screenshot is screenshots/main.png there")
set(CHROMORING_MAINTAINER "Chromoring maintainers <maintainers@users.noreply.c-seed-9584fe12.example>"
    CACHE STRING "Who answers for the package: a name and a mail address")

# The day this version was released, as seconds since 1970; each date written below comes from it.
set(CHROMORING_RELEASE_EPOCH 1797984000)   # 2026-12-23
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${CHROMORING_RELEASE_EPOCH})
string(TIMESTAMP CHROMORING_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP CHROMORING_RELEASE_MONTH "%B %Y" UTC)
string(TIMESTAMP CHROMORING_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

set(packaging_src ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(metainfo ${packaging_out}/${CHROMORING_APP_ID}.metainfo.xml)
configure_file(${packaging_src}/chromoring.metainfo.xml.in ${metainfo} @ONLY)
configure_file(${packaging_src}/chromoring.1.in ${packaging_out}/chromoring.1 @ONLY)
configure_file(${packaging_src}/changelog.in ${packaging_out}/changelog @ONLY)

# Manuals and changelogs go compressed, without the name and time that would make each build differ.
find_program(GZIP gzip REQUIRED)
foreach(file chromoring.1 changelog)
  execute_process(COMMAND ${GZIP} -9nc ${packaging_out}/${file} OUTPUT_FILE ${packaging_out}/${file}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/chromoring.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_src}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chromoring COMPONENT debian EXCLUDE_FROM_ALL)

# The package: everything that `cmake --install` puts in place, and the "debian" component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromoring)
set(CPACK_PACKAGE_VENDOR "The Chromoring developers")
set(CPACK_PACKAGE_CONTACT ${CHROMORING_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker with a hue wheel")
# Lines of at most 80 characters, as package lists show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Chromoring is a small desktop colour picker. Its window holds a round disc"
  "with every hue around its centre and every saturation from grey in the"
  "middle to full colour at the rim: press and drag on it to pick a colour."
  "A brightness bar darkens or lightens the disc."
  ""
  "The picked colour shows as red, green and blue values, as six hexadecimal"
  "digits and in a swatch, and the read-outs can be copied. A right click"
  "switches the disc to a palette of greys and back."
  ""
  "The program stores nothing: no settings, no files, no network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_src}/strip_notes.cmake)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CHROMORING_HOMEPAGE})
# The libraries the program needs, as dpkg-shlibdeps reads them from the binary, and those it
# opens only when first used, which the binary does not name: the keys' (at the first key) and
# the cursor theme's (when the pointer first enters a window).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxkbcommon-x11-0, libxcb-cursor0")
include(CPack)
