# cmake -DINPUT=FILE -DOUTPUT=FILE [-DMANUAL=ON -DSYSTEM=dos|windows] -P bundle_text.cmake
#
# Writes INPUT as a text file for DOS or Windows, every line ending in CR
# LF. With MANUAL, INPUT is the manual page: groff lays out that system's
# own version of it (the register of the system's name selects its parts)
# as plain text of at most 80 columns, which is then converted from
# Latin-1 to code page 437 for DOS, or to UTF-8 with a byte-order mark for
# Windows, whose older Notepad otherwise guesses the encoding wrong.
if(MANUAL)
	if(SYSTEM STREQUAL dos)
		set(encoding CP437)
	elseif(SYSTEM STREQUAL windows)
		set(encoding UTF-8)
	else()
		message(FATAL_ERROR "no manual for the system \"${SYSTEM}\"")
	endif()
	execute_process(COMMAND groff -man -t -Tlatin1 -P-cbou -r${SYSTEM}=1 ${INPUT}
		OUTPUT_FILE ${OUTPUT}.latin1 RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "groff could not lay out ${INPUT}")
	endif()
	# A DOS screen, and TYPE | MORE, show 80 columns; a longer line wraps.
	file(READ ${OUTPUT}.latin1 text)
	string(REPEAT "[^\n]" 81 too_wide)
	string(REGEX MATCH "[^\n]*${too_wide}[^\n]*" wide_line "${text}")
	if(wide_line)
		message(FATAL_ERROR "${INPUT} lays out a line wider than 80 columns:\n${wide_line}")
	endif()
	execute_process(COMMAND iconv -f LATIN1 -t ${encoding} ${OUTPUT}.latin1
		OUTPUT_FILE ${OUTPUT}.converted RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "iconv could not convert ${INPUT} to ${encoding}")
	endif()
	file(READ ${OUTPUT}.converted text)
	file(REMOVE ${OUTPUT}.latin1 ${OUTPUT}.converted)
	if(encoding STREQUAL UTF-8)
		string(ASCII 239 187 191 byte_order_mark)
		string(PREPEND text "${byte_order_mark}")
	endif()
else()
	file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
