// The timing log reader and the current record it fills.
#ifndef TOLVANER_LOG_H
#define TOLVANER_LOG_H

#include <cstdint>
#include <cstdio>

// The log being read; the report opens and closes it, the reader reads it.
extern FILE *log_file;

// The line buffer holds line_size characters, the size the log's format has
// always given a line. A read stores at most line_limit - 1 of them (79) and
// a zero byte: the limit is what cuts a long line after its 79th character,
// so the buffer's last byte is never written.
constexpr int line_size = 81;
constexpr int line_limit = 80;

// The last line that read_line stored for read_record, without its line
// end, zero-terminated: the header text is read from it.
extern char line[line_size];
// Its length, so that a field past the end of a short line reads as empty.
extern int line_length;

// The current record. A "T" record sets only the test fields, an "E" record
// only the error fields; the others keep the values they had.
extern char record_type;
extern int16_t test_number;
extern int16_t test_start;
extern int16_t test_end;
extern int16_t error_start;
extern int16_t error_end;

// Set once reading the log has failed; the input then counts as ended.
extern bool log_read_failed;

// The bytes read ahead from the log and not yet taken: from next_byte up
// to block_end. The report's loop over the recorder's own lines
// (recorder.h) takes them from here itself, moving next_byte past each.
extern const unsigned char *next_byte;
extern const unsigned char *block_end;

// Starts reading a newly opened stream: forgets the bytes read ahead from
// any stream before, and that its input had ended or failed.
void start_reading();

// How many bytes of the stream the reader has taken, up to and with the
// line end or Ctrl-Z where it stopped: those it has read ahead and not yet
// taken do not count. Below the stream's size, the log went on past the
// end of its report.
uint64_t bytes_taken();

// Stores the next line of stream into buffer, at most limit - 1 characters
// and a zero byte, and returns the count stored. Carriage returns are
// dropped, a Ctrl-Z ends the input like the end of the file does, and a
// line feed ends the line. A longer line goes on at the next call.
int read_line(FILE *stream, char *buffer, int limit);

// The signed decimal value at the start of the field of width characters
// at text (a field is at most 4 wide), after any white space; 0 when the
// field holds no digits. A zero byte ends the field early.
int16_t field_value(const char *text, int width);

// Reads the next line of log_file into line and the current record.
// Returns 0 at the end of the log, at an empty line and when the read
// failed; 1 otherwise.
int read_record();

#endif
