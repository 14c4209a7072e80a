// How the program leaves once its report is written out. It lives in a
// library of its own, apart from the report that calls it, so that the
// fuzz target can put its own in place and go on with its next log.
#ifndef TOLVANER_LEAVE_PROGRAM_H
#define TOLVANER_LEAVE_PROGRAM_H

// Closes standard output and ends the program with status; with 255 when
// what went to standard output could not be stored.
[[noreturn]] void leave_program(int status);

#endif
