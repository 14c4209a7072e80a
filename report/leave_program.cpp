// A file system may take every write and report a lost one only at the
// close (NFS, FUSE, a quota): the report has not been stored then.
#include <cstdio>
#include <cstdlib>

#include "leave_program.h"

void leave_program(int status)
{
	bool failed = fflush(stdout) != 0 || ferror(stdout);
	if (fclose(stdout) != 0)
		failed = true;
	exit(failed ? 255 : status);
}
