# The web page that the Linux package and the Windows bundles carry beside
# the program, for the printers that do not follow ESC/P: the release
# hands each build the page it made (TOLVANER_PAGE); a build without one
# makes its own in page-build/, with the web preset's toolchain (clang++
# and lld's wasm-ld). Either way it lands in page/tolvaner.html.
set(TOLVANER_PAGE "" CACHE FILEPATH "tolvaner.html of a web build to carry; empty: build it here")
set(page_file ${PROJECT_BINARY_DIR}/page/tolvaner.html)
if(TOLVANER_PAGE)
	add_custom_command(OUTPUT ${page_file}
		COMMAND ${CMAKE_COMMAND} -E copy ${TOLVANER_PAGE} ${page_file}
		DEPENDS ${TOLVANER_PAGE})
	add_custom_target(carried_page ALL DEPENDS ${page_file})
else()
	include(ExternalProject)
	ExternalProject_Add(carried_page_build
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${PROJECT_BINARY_DIR}/page-build
		PREFIX ${PROJECT_BINARY_DIR}/page-steps
		CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/web.cmake -DCMAKE_BUILD_TYPE=Release
			-DBUILD_TESTING=OFF -DTOLVANER_SOURCE_DATE_EPOCH=${TOLVANER_SOURCE_DATE_EPOCH}
		BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tolvaner_html
		BUILD_ALWAYS ON
		INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/tolvaner.html ${page_file}
		BUILD_BYPRODUCTS ${page_file})
	add_custom_target(carried_page ALL DEPENDS carried_page_build)
endif()
