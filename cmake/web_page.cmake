# cmake -DPAGE=web/page/page.html -DSTYLE=web/page/page.css "-DSCRIPT=a.js;b.js"
#       "-DWORKER=c.js;d.js" -DMODULE=tolvaner.wasm -DOUTPUT=tolvaner.html -P web_page.cmake
#
# Writes the one file that the page is: the page's HTML with its style,
# its script (the files of SCRIPT, joined in order), the worker's script
# (those of WORKER, in a script element of its own that the page hands
# to the worker), and the module itself, in base64.
cmake_minimum_required(VERSION 3.25)

# The files of list, each in full, one after the other; none may end the
# element it goes into.
function(joined out list closing)
	set(text "")
	foreach(file IN LISTS list)
		file(READ ${file} part)
		string(TOLOWER "${part}" lower)
		string(FIND "${lower}" "${closing}" at)
		if(NOT at EQUAL -1)
			message(FATAL_ERROR "${file} holds ${closing}, which would end its element in the page")
		endif()
		string(APPEND text "${part}")
	endforeach()
	set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${PAGE} page)
joined(style "${STYLE}" "</style")
joined(script "${SCRIPT}" "</script")
joined(worker "${WORKER}" "</script")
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
