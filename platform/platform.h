// The differences between systems that the reader and the report see.
//
// The web page's build (TOLVANER_WEB) is the program compiled for wasm32
// over web/'s runtime: the page hands it the chosen file, whatever name
// the program completes, and takes the report. Its streams translate
// nothing, like DOS's, and its names have no folders; in all else it is
// the Linux build.
//
// The program does its own text translation everywhere: it drops carriage
// returns and stops at Ctrl-Z on input, and writes CR LF on output. On
// Windows the C library would do the same again in text mode, doubling the
// CRs, so there the log and standard output are binary streams and the
// program's rules are the only ones. DOS file handles translate nothing.
#ifndef TOLVANER_PLATFORM_H
#define TOLVANER_PLATFORM_H

#include <cstddef>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

// Windows's C library hands main its arguments in the ANSI code page, which
// cannot hold a name in every script. There the program starts at wmain
// (windows_main.cpp), which passes the log name on in UTF-8, and the log is
// opened by its UTF-16 name.
FILE *open_log(const char *utf8_name);

inline void use_binary_output()
{
	(void)_setmode(_fileno(stdout), _O_BINARY);
}
#else
inline FILE *open_log(const char *name)
{
	return fopen(name, "r");
}

inline void use_binary_output() {}
#endif

// The report hands standard output whole blocks of its own (below), each
// to go out in one write: the C library's stream buffer would copy each
// block once more and cut it into two writes. freestanding/'s streams, on
// DOS and the web page, have no buffer.
#if defined(TOLVANER_MSDOS) || defined(TOLVANER_WEB)
inline void use_unbuffered_output() {}
#else
inline void use_unbuffered_output()
{
	(void)setvbuf(stdout, nullptr, _IONBF, 0);
}
#endif

#if defined(_WIN32) || defined(TOLVANER_MSDOS)
// A folder ends at a slash or a backslash, a drive at its colon.
inline bool ends_folder(char c)
{
	return c == '/' || c == '\\' || c == ':';
}
#else
inline bool ends_folder(char c)
{
	return c == '/';
}
#endif

// The log is read, and the report written, in blocks of these sizes. On
// DOS the code, the data and the stack share one segment of 64 KiB; the
// cases run against the DOS build need its size too.
constexpr size_t msdos_block_size = 1 << 14;
#if defined(TOLVANER_MSDOS)
constexpr size_t log_block_size = msdos_block_size;
constexpr size_t output_block_size = msdos_block_size;
#elif defined(TOLVANER_WEB)
// Each block crosses from the page into the module and back, which costs
// more a block than a system call does.
constexpr size_t log_block_size = 1 << 20;
constexpr size_t output_block_size = 1 << 20;
#else
constexpr size_t log_block_size = 1 << 16;
constexpr size_t output_block_size = 1 << 16;
#endif

// Whether the recorder's two fields are checked and valued a byte at a
// time, not eight bytes at a time: DOS's 16-bit code pays more for that
// 64-bit arithmetic than it saves. The unit tests build DOS's way for the
// host too (TOLVANER_FIELDS_BY_THE_BYTE).
#if defined(TOLVANER_MSDOS) || defined(TOLVANER_FIELDS_BY_THE_BYTE)
constexpr bool fields_by_the_byte = true;
#else
constexpr bool fields_by_the_byte = false;
#endif

// Whether a word's first byte in memory is its highest, as on s390x: the
// reader's fields, loaded four bytes at a time, are then turned around so
// that their first byte is the lowest on every machine.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool big_endian = true;
#else
constexpr bool big_endian = false;
#endif

#endif
