# The bundle that a Windows or MS-DOS user carries to their machine:
# cmake --build --preset windows|dos --target package leaves a .zip in the
# build folder, and for DOS also a 1.44 MB floppy image, each holding the
# program, its manual as text, the licence and the sample log. The manual
# is laid out from the manual page at build time, so that it never goes
# stale. The zip is made by CMake itself; the image needs groff, iconv and
# Debian's mtools, which makes it without root or a mount.
set(bundle_dir ${PROJECT_BINARY_DIR}/bundle)
set(text_script ${CMAKE_CURRENT_LIST_DIR}/dos_text.cmake)
if(TOLVANER_MSDOS)
	# DOS names are 8.3, and DOS shows text in code page 437.
	set(bundle_name tolvaner-${PROJECT_VERSION}-dos)
	set(program_file ${PROJECT_BINARY_DIR}/TOLVANER.EXE)
	set(program_name TOLVANER.EXE)
	set(manual_name TOLVANER.TXT)
	set(license_name LICENSE.TXT)
	set(sample_name RUN3.EXP)
	set(encoding CP437)
else()
	set(bundle_name tolvaner-${PROJECT_VERSION}-windows)
	set(program_file $<TARGET_FILE:tolvaner>)
	set(program_name tolvaner.exe)
	set(manual_name tolvaner.txt)
	set(license_name LICENSE.txt)
	set(sample_name run3.exp)
	set(encoding UTF-8)
endif()
set(bundle_files ${program_name} ${manual_name} ${license_name} ${sample_name})

add_custom_command(OUTPUT ${bundle_dir}/${program_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -E copy ${program_file} ${bundle_dir}/${program_name}
	DEPENDS tolvaner
	COMMENT "Bundling ${program_name}")
add_custom_command(OUTPUT ${bundle_dir}/${manual_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -DMANUAL=ON -DENCODING=${encoding} -DINPUT=${PROJECT_BINARY_DIR}/man/tolvaner.1
		-DOUTPUT=${bundle_dir}/${manual_name} -P ${text_script}
	DEPENDS ${PROJECT_BINARY_DIR}/man/tolvaner.1 ${text_script}
	COMMENT "Laying out the manual as ${manual_name}")
add_custom_command(OUTPUT ${bundle_dir}/${license_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${bundle_dir}/${license_name}
		-P ${text_script}
	DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${text_script})
add_custom_command(OUTPUT ${bundle_dir}/${sample_name}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}
	COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/run3.exp ${bundle_dir}/${sample_name}
	DEPENDS ${PROJECT_SOURCE_DIR}/examples/run3.exp)
list(TRANSFORM bundle_files PREPEND ${bundle_dir}/ OUTPUT_VARIABLE bundle_paths)

set(packages ${PROJECT_BINARY_DIR}/${bundle_name}.zip)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${bundle_name}.zip
	COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/${bundle_name}.zip
	COMMAND ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/${bundle_name}.zip --format=zip ${bundle_files}
	DEPENDS ${bundle_paths}
	WORKING_DIRECTORY ${bundle_dir}
	COMMENT "Writing ${bundle_name}.zip")
if(TOLVANER_MSDOS)
	# MTOOLS_SKIP_CHECK: mtools would otherwise question a freshly made
	# image's geometry.
	set(image ${PROJECT_BINARY_DIR}/${bundle_name}.img)
	add_custom_command(OUTPUT ${image}
		COMMAND ${CMAKE_COMMAND} -E rm -f ${image}
		COMMAND ${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 mformat -i ${image} -C -f 1440 -v TOLVANER -N 19870101 ::
		COMMAND ${CMAKE_COMMAND} -E env MTOOLS_SKIP_CHECK=1 mcopy -i ${image} -m ${bundle_files} ::
		DEPENDS ${bundle_paths}
		WORKING_DIRECTORY ${bundle_dir}
		COMMENT "Writing ${bundle_name}.img, a 1.44 MB floppy")
	list(APPEND packages ${image})
endif()
# A build folder that was once configured with CPack keeps its CPack files,
# and CMake then holds the name "package" reserved.
file(REMOVE ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package DEPENDS ${packages})
