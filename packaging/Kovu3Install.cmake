# The installation (cmake --install) and the Debian package of it (make deb, through CPack):
#
#   bin/                          kovu3, kovu3-cli
#   share/kovu3/                  the workbook templates, logos, versionno.txt and the empty
#                                 station database: the fixed files of the program folder
#   share/applications/           kovu3.desktop
#   share/icons/hicolor/<n>x<n>/  kovu3.png, drawn by the build
#   share/man/man1/               kovu3-cli.1.gz, made from the program's usage texts
#
# An installed program finds its fixed files as share/kovu3 beside its bin/ and writes what
# it writes under the user's configuration folder (shell/platform.h), so the layout is
# fixed here rather than taken from GNUInstallDirs. setup and the tools are not installed.

set(program_folder ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

install(TARGETS kovu3-cli RUNTIME DESTINATION bin)
get_property(templates GLOBAL PROPERTY KOVU3_TEMPLATES)
install(FILES ${templates} ${program_folder}/versionno.txt ${program_folder}/Istasyon.db
        DESTINATION share/kovu3)
if(KOVU3_BUILD_UI)
    install(TARGETS kovu3 RUNTIME DESTINATION bin)
    install(FILES ${program_folder}/Logo.jpg ${program_folder}/Logo_E.jpg
            DESTINATION share/kovu3)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/kovu3.desktop DESTINATION share/applications)
    foreach(size ${KOVU3_ICON_SIZES})
        install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kovu3.png
                DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()

# The manual page lists the commands kovu3-cli itself lists.
set(manual_page ${CMAKE_BINARY_DIR}/man/kovu3-cli.1.gz)
add_custom_command(OUTPUT ${manual_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:kovu3-cli>
                             -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/kovu3-cli.1.in
                             -DOUTPUT=${manual_page}
                             -P ${CMAKE_CURRENT_LIST_DIR}/make_manpage.cmake
    DEPENDS kovu3-cli ${CMAKE_CURRENT_LIST_DIR}/make_manpage.cmake
            ${CMAKE_CURRENT_LIST_DIR}/kovu3-cli.1.in
    COMMENT "Manual page of kovu3-cli")
add_custom_target(kovu3-manual-page ALL DEPENDS ${manual_page})
install(FILES ${manual_page} DESTINATION share/man/man1)

# The Debian package: kovu3_<version>_<arch>.deb, release binaries stripped, its
# dependencies computed from the binaries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovu3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KOVU3")
set(CPACK_PACKAGE_CONTACT "KOVU3 developers <kovu3@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "water-level logger read-outs into hydrometric station-year records")
# CPack puts the summary first; the lines below follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "KOVU3 decodes the raw files of water-level loggers at hydrometric stations,
lets the operator inspect and correct them, merges all files of a station and
water year into one processed station-year file with daily and monthly means
and extremes, and makes water-level and level-discharge workbooks, graphs, an
export for a hydrology program, completeness reports and CSV files from it.
.
kovu3 is the desktop program (Turkish, English and Farsi); kovu3-cli does the
same work from a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/kovu3/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KOVU3_BUILD_UI)
    # Qt loads its windowing plugins at run time, so dpkg-shlibdeps cannot see them. Debian 12
    # ships xcb and offscreen in libqt6gui6 and the others in qt6-qpa-plugins.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mdbtools")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
