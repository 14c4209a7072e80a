// How the program ends once it has a log name to work on. It lives in a
// library of its own, apart from the report that calls it, so that the
// fuzz target can put its own in place and go on with its next log.
#ifndef TOLVANER_END_PROGRAM_H
#define TOLVANER_END_PROGRAM_H

// Sends what the report holds so far to standard output and ends the
// program with status; with 255 when the report could not be written.
[[noreturn]] void end_program(int status);

#endif
