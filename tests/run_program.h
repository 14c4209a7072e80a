// Runs the built program as a separate process and collects what it did.
#ifndef TOLVANER_RUN_PROGRAM_H
#define TOLVANER_RUN_PROGRAM_H

#include <string>
#include <utility>
#include <vector>

struct Outcome {
	std::string out;
	std::string err;
	int status = -1; // the exit status, or -1 if the program did not exit
	int signal = 0;  // the signal that ended the program, or 0
};

// Where the program's standard output goes: a pipe that the test reads, the
// full device, nowhere (closed), or a pipe whose reader has gone.
enum class Output { pipe, dev_full, closed, pipe_without_reader };

// Whether the program may write to its folder and the log; a read-only one
// stands for a CD or another user's file.
enum class Folder { writable, read_only };

// Files to lay out in an empty working directory: name, then content; a
// name that ends in "/" is made a directory.
using Files = std::vector<std::pair<std::string, std::string>>;

// Runs the program with args in a new directory holding files. The program
// is TOLVANER_PROGRAM from the environment if set, else the one just built;
// whenever TOLVANER_LAUNCHER is set, the program runs through that command.
Outcome run_program(const Files &files, const std::vector<std::string> &args, Output output = Output::pipe,
		    Folder folder = Folder::writable);

// True when the program runs under a launcher: wine for the Windows build,
// DOSBox for the DOS one.
bool under_launcher();

// True when that launcher is DOSBox, for the DOS build.
bool under_dosbox();

#endif
