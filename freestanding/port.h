// What each build without a C library provides beneath freestanding/'s
// streams, exit and malloc: dos/ over int 21h, web/ over the page's
// imports. The streams, exit and malloc themselves are written once, in
// freestanding/, for both.
#ifndef TOLVANER_FREESTANDING_PORT_H
#define TOLVANER_FREESTANDING_PORT_H

#include <cstddef>
#include <cstdint>

// The handle that standard output has from the start: DOS's, which the
// web page's port, with one output only, takes as its own.
constexpr int port_output = 1;

// Opens the log named name for reading; false when it cannot be opened.
bool port_open(const char *name, int *handle);
// Reads at most size bytes into buffer: the count, 0 at the end, -1 when
// the read failed. A port may read fewer bytes than asked.
long port_read(int handle, void *buffer, size_t size);
// Writes the size bytes: how many were stored, all of them unless the
// write failed.
size_t port_write(int handle, const void *bytes, size_t size);
// Closes handle; false when that failed.
bool port_close(int handle);
// Ends the run with status; it does not come back.
[[noreturn]] void port_end(int status);

// The memory that malloc hands out starts at port_heap_start; whether it
// reaches up to end, grown to there where the port can.
uintptr_t port_heap_start();
bool port_heap_reaches(uintptr_t end);

// The program's own name, then each argument in turn, at most 64 of them;
// run_main then runs the program on them and ends with its status.
void add_argument(char *argument);
[[noreturn]] void run_main();

#endif
