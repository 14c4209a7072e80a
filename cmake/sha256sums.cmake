# cmake -DDIST=FOLDER -DFILES=NAME;... -P sha256sums.cmake
#
# Writes FOLDER/SHA256SUMS over the files named, a line each in the form
# that sha256sum -c reads, and removes every other file from FOLDER, so
# that a bundle an earlier version left there is not counted in.
cmake_minimum_required(VERSION 3.25)
file(GLOB present RELATIVE ${DIST} ${DIST}/*)
foreach(name IN LISTS present)
	if(NOT name IN_LIST FILES)
		file(REMOVE ${DIST}/${name})
	endif()
endforeach()
set(sums "")
foreach(name IN LISTS FILES)
	file(SHA256 ${DIST}/${name} sum)
	string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
