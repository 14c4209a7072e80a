# cmake --workflow --preset release: every system's bundle from one
# command. Each system is a build of its own inside build-release/, made
# with the toolchain file and cache variables that its preset in
# CMakePresets.json names, read from there, and without its tests; their
# bundles, and SHA256SUMS over them in the form that sha256sum -c reads,
# land in build-release/dist. All of them are dated by the one moment that
# source_date.cmake reads here.
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)

set(dist ${PROJECT_BINARY_DIR}/dist)
set(version ${PROJECT_VERSION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CMakePresets.json)
file(READ ${PROJECT_SOURCE_DIR}/CMakePresets.json presets)
set(bundles)

# The -D and --toolchain arguments of the configure preset named preset.
function(preset_arguments preset out)
	string(JSON count LENGTH "${presets}" configurePresets)
	math(EXPR last "${count} - 1")
	foreach(i RANGE ${last})
		string(JSON name GET "${presets}" configurePresets ${i} name)
		if(NOT name STREQUAL preset)
			continue()
		endif()
		set(args)
		string(JSON toolchain ERROR_VARIABLE no_toolchain GET "${presets}" configurePresets ${i} toolchainFile)
		if(NOT no_toolchain)
			string(REPLACE "\${sourceDir}" "${PROJECT_SOURCE_DIR}" toolchain "${toolchain}")
			list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${toolchain})
		endif()
		string(JSON variables ERROR_VARIABLE no_variables LENGTH "${presets}" configurePresets ${i} cacheVariables)
		if(NOT no_variables AND variables GREATER 0)
			math(EXPR last_variable "${variables} - 1")
			foreach(j RANGE ${last_variable})
				string(JSON variable MEMBER "${presets}" configurePresets ${i} cacheVariables ${j})
				string(JSON value GET "${presets}" configurePresets ${i} cacheVariables ${variable})
				list(APPEND args -D${variable}=${value})
			endforeach()
		endif()
		set(${out} ${args} PARENT_SCOPE)
		return()
	endforeach()
	message(FATAL_ERROR "CMakePresets.json has no configure preset named ${preset}")
endfunction()

# system: the build's folder; preset: its configure preset; then the
# bundles it leaves, by their names in its folder.
function(release_build system preset)
	preset_arguments(${preset} args)
	list(APPEND args -DBUILD_TESTING=OFF -DTOLVANER_SOURCE_DATE_EPOCH=${TOLVANER_SOURCE_DATE_EPOCH})
	set(built ${ARGN})
	if(system STREQUAL linux)
		list(APPEND args "-DTOLVANER_MAINTAINER=${TOLVANER_MAINTAINER}")
	endif()
	# Linux and Windows carry the page that the web build made.
	set(after)
	if(NOT system STREQUAL web AND NOT system STREQUAL dos)
		list(APPEND args -DTOLVANER_PAGE=${PROJECT_BINARY_DIR}/web/tolvaner.html)
		set(after DEPENDS web)
	endif()
	list(TRANSFORM built PREPEND ${PROJECT_BINARY_DIR}/${system}/)
	ExternalProject_Add(${system}
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${PROJECT_BINARY_DIR}/${system}
		PREFIX ${PROJECT_BINARY_DIR}/steps
		CMAKE_ARGS ${args}
		BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target package
		BUILD_ALWAYS ON
		INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
		COMMAND ${CMAKE_COMMAND} -E copy ${built} ${dist}
		USES_TERMINAL_BUILD ON
		${after})
	set(bundles ${bundles} ${ARGN} PARENT_SCOPE)
endfunction()

# The package is named for the machine's own architecture, as CPack names it.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
	ERROR_QUIET)
if(NOT deb_arch)
	set(deb_arch amd64)
endif()
release_build(web web tolvaner-${version}.html)
release_build(linux default tolvaner_${version}_${deb_arch}.deb)
release_build(windows-x64 windows-x64 tolvaner-${version}-windows-x64.zip)
release_build(windows-x86 windows-x86 tolvaner-${version}-windows-x86.zip)
release_build(dos dos tolvaner-${version}-dos.zip tolvaner-${version}-dos.img)

add_custom_target(release ALL
	COMMAND ${CMAKE_COMMAND} -DDIST=${dist} "-DFILES=${bundles}" -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
	DEPENDS web linux windows-x64 windows-x86 dos
	COMMENT "Writing dist/SHA256SUMS"
	VERBATIM)
