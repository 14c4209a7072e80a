# Run by CPack once it has installed the package's files: every folder
# among them gets mode 755, as Debian's packages have it, whatever the
# umask of whoever built it.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(entry IN LISTS entries)
	if(IS_DIRECTORY ${entry})
		file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
			WORLD_READ WORLD_EXECUTE)
	endif()
endforeach()
