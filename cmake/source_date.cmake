# The moment that every file in a bundle is dated, in seconds since 1970:
# SOURCE_DATE_EPOCH when it is set, else the time of the last commit, else
# (a tree that is not a git checkout) the day of the first release,
# 2026-12-20. So one commit always makes the same bundles, whenever and
# wherever it is built.
# The release build hands its own reading to each build it makes.
if(NOT DEFINED TOLVANER_SOURCE_DATE_EPOCH)
	if(DEFINED ENV{SOURCE_DATE_EPOCH})
		set(TOLVANER_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
	else()
		set(TOLVANER_SOURCE_DATE_EPOCH 1797724800)
		find_program(GIT_COMMAND git)
		if(GIT_COMMAND)
			execute_process(COMMAND ${GIT_COMMAND} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
				OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
				RESULT_VARIABLE git_failed)
			if(NOT git_failed AND commit_time MATCHES "^[0-9]+$")
				set(TOLVANER_SOURCE_DATE_EPOCH ${commit_time})
			endif()
			# A new commit dates the bundles anew.
			execute_process(COMMAND ${GIT_COMMAND} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
				OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
			if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
				set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
			endif()
		endif()
	endif()
endif()
if(NOT TOLVANER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
	message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: ${TOLVANER_SOURCE_DATE_EPOCH}")
endif()
