// The count of the report's lines, each ended by CR LF, which the page
// shows beside the report and keeps to tell a report made again: counted
// here, as the program writes the report, so that the page's script never
// reads a report past the lines it shows. The count is of the bytes
// alone, however the writes cut them into blocks.
#ifndef TOLVANER_WEB_LINES_H
#define TOLVANER_WEB_LINES_H

#include <cstddef>
#include <cstdint>

// Begins a count anew; a run's module starts with one begun.
void start_line_count();

// Counts the line ends in the next size bytes of the report: its line
// feeds, each of which the program writes after a carriage return.
void count_lines(const void *bytes, size_t size);

// The lines counted so far.
uint64_t lines_so_far();

#endif
