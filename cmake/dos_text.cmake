# cmake -DINPUT=FILE -DOUTPUT=FILE [-DMANUAL=ON -DENCODING=CP437|UTF-8] -P dos_text.cmake
#
# Writes INPUT as a text file for DOS and Windows, every line ending in CR
# LF. With MANUAL, INPUT is a manual page: groff lays it out as plain text
# of at most 80 columns, which is then converted from Latin-1 to ENCODING.
if(MANUAL)
	execute_process(COMMAND groff -man -t -Tlatin1 -P-cbou ${INPUT}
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
	execute_process(COMMAND iconv -f LATIN1 -t ${ENCODING} ${OUTPUT}.latin1
		OUTPUT_FILE ${OUTPUT}.converted RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "iconv could not convert ${INPUT} to ${ENCODING}")
	endif()
	file(READ ${OUTPUT}.converted text)
	file(REMOVE ${OUTPUT}.latin1 ${OUTPUT}.converted)
else()
	file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
