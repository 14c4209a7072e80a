# cmake -DPAGE=web/page/page.html -DSTYLE=web/page/page.css -DSCRIPT=page-script.js
#       -DWORKER=worker-script.js -DMODULE=tolvaner.wasm -DOUTPUT=tolvaner.html -P join_page.cmake
#
# Writes the one file that the page is: the page's HTML with its style,
# its script, the worker's script (in a script element of its own that
# the page hands to the worker), and the module itself, in base64.
cmake_minimum_required(VERSION 3.25)

# The text of file, which may not end the element it goes into.
function(inlined out file closing)
	file(READ ${file} text)
	string(TOLOWER "${text}" lower)
	string(FIND "${lower}" "${closing}" at)
	if(NOT at EQUAL -1)
		message(FATAL_ERROR "${file} holds ${closing}, which would end its element in the page")
	endif()
	set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${PAGE} page)
inlined(style ${STYLE} "</style")
inlined(script ${SCRIPT} "</script")
inlined(worker ${WORKER} "</script")
execute_process(COMMAND base64 -w 0 ${MODULE} OUTPUT_VARIABLE module RESULT_VARIABLE failed)
if(failed OR module STREQUAL "")
	message(FATAL_ERROR "base64 could not encode ${MODULE}")
endif()
foreach(marker "/*@STYLE@*/" "/*@SCRIPT@*/" "<!--@WORKER@-->" "@MODULE@")
	string(FIND "${page}" "${marker}" at)
	if(at EQUAL -1)
		message(FATAL_ERROR "${PAGE} has no ${marker}")
	endif()
endforeach()
# The worker's script is a block of text to the page, which starts the
# worker from it.
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "<!--@WORKER@-->" "<script type=\"text/plain\" id=\"worker-source\">\n${worker}</script>" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
