# cmake -DPAGE=web/tolvaner.html -DRUNTIME=web/runtime.js -DMODULE=tolvaner.wasm
#       -DOUTPUT=tolvaner.html -P web_page.cmake
#
# Writes the one file that the page is: the page's own HTML with the
# module's runtime put into its worker's script and the module itself, in
# base64, into the script element that holds it.
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE} page)
file(READ ${RUNTIME} runtime)
execute_process(COMMAND base64 -w 0 ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE failed)
if(failed OR module STREQUAL "")
	message(FATAL_ERROR "base64 could not encode ${MODULE}")
endif()
foreach(marker "/*@RUNTIME@*/" "@MODULE@")
	string(FIND "${page}" "${marker}" at)
	if(at EQUAL -1)
		message(FATAL_ERROR "${PAGE} has no ${marker}")
	endif()
endforeach()
string(REPLACE "/*@RUNTIME@*/" "${runtime}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
