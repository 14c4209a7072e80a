# How the program reaches its users: on Linux a Debian package of the
# program, its manual page, and the copyright and changelog files that
# Debian's policy asks of every package; on Windows and MS-DOS a bundle to
# carry there (bundle.cmake). The manual page carries the project's version.
# Every file in either is dated by source_date.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

# The manual page and the licence are read here, at configure time: a
# change to either configures the build again, so that no stale copy is
# installed. The manual page is dated by the moment that dates the
# bundles, the day of the last commit, and carries the project's version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${PROJECT_SOURCE_DIR}/docs/tolvaner.1 ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/docs/tolvaner.1 man_page)
string(REPLACE "@version@" "${PROJECT_VERSION}" man_page "${man_page}")
# The manual's date and the changelog's are the moment that dates the
# bundles, which string(TIMESTAMP) takes from SOURCE_DATE_EPOCH.
set(outer_date "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TOLVANER_SOURCE_DATE_EPOCH})
string(TIMESTAMP man_date "%Y-%m-%d" UTC)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(outer_date STREQUAL "")
	unset(ENV{SOURCE_DATE_EPOCH})
else()
	set(ENV{SOURCE_DATE_EPOCH} "${outer_date}")
endif()
string(REPLACE "@date@" "${man_date}" man_page "${man_page}")
file(WRITE ${PROJECT_BINARY_DIR}/man/tolvaner.1 "${man_page}")

# The web page's own build makes the page under its release name, which
# is its bundle.
if(TOLVANER_WEB)
	file(REMOVE ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
	add_custom_target(package
		COMMAND ${CMAKE_COMMAND} -E copy tolvaner.html tolvaner-${PROJECT_VERSION}.html
		DEPENDS tolvaner_html
		WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
	return()
endif()

if(WIN32)
	include(${CMAKE_CURRENT_LIST_DIR}/carried_page.cmake)
endif()
if(WIN32 OR TOLVANER_MSDOS)
	include(${CMAKE_CURRENT_LIST_DIR}/bundle.cmake)
	return()
endif()

# The Debian package, gzip'd man page and all, as policy wants.

# The packager sets the maintainer, who also signs the changelog:
# cmake -DTOLVANER_MAINTAINER="Name <address>", which the release passes
# on to its Linux build.
set(CPACK_PACKAGE_CONTACT "${TOLVANER_MAINTAINER}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)

# The copyright file holds the licence, each blank line of it written as
# " ." as the format wants.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^ISC License\n\n" "" license "${license}")
string(REGEX REPLACE "\n$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license_paragraphs " ${license}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)

find_program(GZIP gzip)
if(GZIP)
	add_custom_command(OUTPUT man/tolvaner.1.gz doc/changelog.gz
		COMMAND ${GZIP} -9n -c man/tolvaner.1 > man/tolvaner.1.gz
		COMMAND ${GZIP} -9n -c doc/changelog > doc/changelog.gz
		DEPENDS ${PROJECT_BINARY_DIR}/man/tolvaner.1 ${PROJECT_BINARY_DIR}/doc/changelog
		WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
		COMMENT "Compressing the manual page and the changelog")
	add_custom_target(compressed_docs ALL DEPENDS man/tolvaner.1.gz doc/changelog.gz)
	install(FILES ${PROJECT_BINARY_DIR}/man/tolvaner.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
	install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
	install(FILES ${PROJECT_BINARY_DIR}/man/tolvaner.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample log, where Debian keeps a package's examples.
install(FILES ${PROJECT_SOURCE_DIR}/examples/run3.exp DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The web page, where it is found once the package is installed:
# /usr/share/tolvaner/tolvaner.html. It needs the web build's tools, or a
# page given; the sanitizer, fuzzing and cross builds make no package.
set(page_default ON)
set(page_missing)
if(NOT TOLVANER_PAGE)
	include(${CMAKE_CURRENT_LIST_DIR}/web_tools.cmake)
	find_web_tools(page_missing)
	if(page_missing)
		set(page_default OFF)
		list(JOIN page_missing ", " page_missing)
		set(page_missing "it needs ${page_missing}")
	endif()
endif()
if(CMAKE_CROSSCOMPILING OR TOLVANER_SANITIZE OR TOLVANER_FUZZ)
	set(page_default OFF)
	set(page_missing "a sanitizer, fuzzing or cross build makes no package")
endif()
option(TOLVANER_WITH_PAGE "Install the web page, and put it in the package" ${page_default})
if(TOLVANER_WITH_PAGE)
	include(${CMAKE_CURRENT_LIST_DIR}/carried_page.cmake)
	install(FILES ${page_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvaner)
else()
	if(NOT page_missing)
		set(page_missing "TOLVANER_WITH_PAGE is OFF")
	endif()
	message(STATUS "The web page is not built here: ${page_missing}. The package will not hold it.")
endif()

# What lintian says of the package that is so by design, each with its
# reason; the page's line only where the package holds the page, since an
# override that matches nothing is a complaint of its own.
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides overrides)
if(NOT TOLVANER_WITH_PAGE)
	string(REGEX REPLACE "# The web page[^\n]*\n(#[^\n]*\n)*[^\n]*tolvaner.html\]\n" "" overrides "${overrides}")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/doc/lintian-overrides "${overrides}")
install(FILES ${PROJECT_BINARY_DIR}/doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
	RENAME tolvaner)

set(CPACK_PACKAGE_NAME tolvaner)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tolvaner reads the timing log that a recorder writes while a series of
timed tests runs, and prints its summary report for a printer that follows
ESC/P: a title, the log's header text, a scale from 0 to 60 seconds, one
charted row per test with its time, error count and error time, and a line
of totals. It prints the same bytes as the MS-DOS program it was made as.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps works out the version of libc6 that the program needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# CPack makes some of the package's folders, and the package's own members,
# by the umask; they are given the usual modes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folders.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_members.cmake)
# --target package makes the .deb, and nothing else.
set(CPACK_GENERATOR DEB)
# CPack dates the package's members, and its control data, by
# SOURCE_DATE_EPOCH, which it is handed here whatever the environment that
# runs it.
file(WRITE ${PROJECT_BINARY_DIR}/cpack_date.cmake "set(ENV{SOURCE_DATE_EPOCH} ${TOLVANER_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_date.cmake)
include(CPack)
