# The Linux program as a Debian user expects a packaged one: built with the
# hardening flags that dpkg-buildflags gives every Debian package (with
# bindnow, which Debian 12 leaves to each package to ask for), and without
# the compilers' .comment section, which Debian's own packages strip. Only
# the native Linux build, where dpkg-buildflags is found; the optimisation
# and debugging flags it also gives are left to the build type.
if(WIN32 OR TOLVANER_MSDOS OR CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL Linux)
	return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
# The sanitizers and fuzzing want an unoptimised build, which
# _FORTIFY_SOURCE refuses.
if(DPKG_BUILDFLAGS AND NOT TOLVANER_SANITIZE AND NOT TOLVANER_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL Debug)
	set(hardening_default ON)
else()
	set(hardening_default OFF)
endif()
option(TOLVANER_HARDENING "Build with Debian's hardening flags, from dpkg-buildflags" ${hardening_default})
if(NOT TOLVANER_HARDENING)
	return()
endif()
if(NOT DPKG_BUILDFLAGS)
	message(FATAL_ERROR "TOLVANER_HARDENING needs dpkg-buildflags (Debian: dpkg-dev)")
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
	execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
		${DPKG_BUILDFLAGS} --get ${kind}
		OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
	separate_arguments(flags UNIX_COMMAND "${flags}")
	list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*)$")
	set(hardening_flags_${kind} ${flags})
endforeach()
message(STATUS "Debian's hardening: ${hardening_flags_CPPFLAGS} ${hardening_flags_CXXFLAGS} ${hardening_flags_LDFLAGS}")
target_compile_options(tolvaner_options INTERFACE ${hardening_flags_CPPFLAGS} ${hardening_flags_CXXFLAGS})
target_link_options(tolvaner_options INTERFACE ${hardening_flags_LDFLAGS})
# The program's .comment section goes once it is linked (report/).
set(TOLVANER_DROP_COMMENT ON)
