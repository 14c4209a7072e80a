# The bundle that a Windows or MS-DOS user carries to their machine:
# cmake --build --preset windows-x64|windows-x86|dos --target package
# leaves a .zip in the build folder, and for DOS also a 1.44 MB floppy
# image, each holding the program, its manual as text, the licence and the
# sample log, and for Windows the web page too. The manual is laid out from
# the manual page at build time for that system, so that it never goes
# stale. The bundles need groff, iconv,
# Info-ZIP's zip and Debian's mtools, which makes the image without root or
# a mount.
#
# Every file in a bundle is dated TOLVANER_SOURCE_DATE_EPOCH and has the
# same mode whatever the umask, and the zip holds no owner: a commit makes
# the same bundle wherever, whenever and by whom it is built. zip and
# mtools write local time, so they are given UTC.
set(bundle_dir ${PROJECT_BINARY_DIR}/bundle)
set(text_script ${CMAKE_CURRENT_LIST_DIR}/bundle_text.cmake)
if(TOLVANER_MSDOS)
	# DOS names are 8.3, and DOS shows text in code page 437.
	set(bundle_name tolvaner-${PROJECT_VERSION}-dos)
	set(program_file ${PROJECT_BINARY_DIR}/TOLVANER.EXE)
	set(program_name TOLVANER.EXE)
	set(manual_name TOLVANER.TXT)
	set(license_name LICENSE.TXT)
	set(sample_name RUN3.EXP)
	set(manual_system dos)
else()
	# The names Windows itself gives the two processors.
	if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
		set(bundle_name tolvaner-${PROJECT_VERSION}-windows-x64)
	else()
		set(bundle_name tolvaner-${PROJECT_VERSION}-windows-x86)
	endif()
	set(program_file $<TARGET_FILE:tolvaner>)
	set(program_name tolvaner.exe)
	set(manual_name tolvaner.txt)
	set(license_name LICENSE.txt)
	set(sample_name run3.exp)
	set(manual_system windows)
endif()
set(bundle_files ${program_name} ${manual_name} ${license_name} ${sample_name})
# Windows users print on any printer through the web page (carried_page.cmake).
if(WIN32)
	list(APPEND bundle_files tolvaner.html)
	add_custom_command(OUTPUT ${bundle_dir}/tolvaner.html
		COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
		COMMAND ${CMAKE_COMMAND} -E copy ${page_file} ${bundle_dir}/tolvaner.html
		DEPENDS carried_page ${page_file})
endif()

add_custom_command(OUTPUT ${bundle_dir}/${program_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -E copy ${program_file} ${bundle_dir}/${program_name}
	DEPENDS tolvaner
	COMMENT "Bundling ${program_name}")
add_custom_command(OUTPUT ${bundle_dir}/${manual_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -DSYSTEM=${manual_system} -DMANUAL=ON -DINPUT=${PROJECT_BINARY_DIR}/man/tolvaner.1
		-DOUTPUT=${bundle_dir}/${manual_name} -P ${text_script}
	DEPENDS ${PROJECT_BINARY_DIR}/man/tolvaner.1 ${text_script}
	COMMENT "Laying out the manual as ${manual_name}")
add_custom_command(OUTPUT ${bundle_dir}/${license_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -DSYSTEM=${manual_system} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE
		-DOUTPUT=${bundle_dir}/${license_name} -P ${text_script}
	DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${text_script})
add_custom_command(OUTPUT ${bundle_dir}/${sample_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/run3.exp ${bundle_dir}/${sample_name}
	DEPENDS ${PROJECT_SOURCE_DIR}/examples/run3.exp)
list(TRANSFORM bundle_files PREPEND ${bundle_dir}/ OUTPUT_VARIABLE bundle_paths)

# The files' modes and dates are set once, when any of them has changed,
# before the zip and the image take them.
set(dated ${bundle_dir}/dated.stamp)
add_custom_command(OUTPUT ${dated}
	COMMAND chmod 644 ${bundle_files}
	COMMAND touch -d @${TOLVANER_SOURCE_DATE_EPOCH} ${bundle_files}
	COMMAND ${CMAKE_COMMAND} -E touch ${dated}
	DEPENDS ${bundle_paths}
	WORKING_DIRECTORY ${bundle_dir})
set(packages ${PROJECT_BINARY_DIR}/${bundle_name}.zip)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${bundle_name}.zip
	COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/${bundle_name}.zip
	# -X: no owner and no extra times; -D: no entries for folders.
	COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D ${PROJECT_BINARY_DIR}/${bundle_name}.zip ${bundle_files}
	DEPENDS ${dated}
	WORKING_DIRECTORY ${bundle_dir}
	COMMENT "Writing ${bundle_name}.zip")
if(TOLVANER_MSDOS)
	# MTOOLS_SKIP_CHECK: mtools would otherwise question a freshly made
	# image's geometry. SOURCE_DATE_EPOCH dates the volume label, which
	# mformat otherwise dates now; the serial number is fixed likewise.
	set(image ${PROJECT_BINARY_DIR}/${bundle_name}.img)
	set(mtools_env ${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 TZ=UTC
		SOURCE_DATE_EPOCH=${TOLVANER_SOURCE_DATE_EPOCH})
	add_custom_command(OUTPUT ${image}
		COMMAND ${CMAKE_COMMAND} -E rm -f ${image}
		COMMAND ${mtools_env} mformat -i ${image} -C -f 1440 -v TOLVANER -N 19870101 ::
		COMMAND ${mtools_env} mcopy -i ${image} -m ${bundle_files} ::
		DEPENDS ${dated}
		WORKING_DIRECTORY ${bundle_dir}
		COMMENT "Writing ${bundle_name}.img, a 1.44 MB floppy")
	list(APPEND packages ${image})
endif()
# A build folder that was once configured with CPack keeps its CPack files,
# and CMake then holds the name "package" reserved.
file(REMOVE ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package DEPENDS ${packages})
