// The summary report: its three phases and the sums they keep.
#ifndef TOLVANER_REPORT_H
#define TOLVANER_REPORT_H

#include <cstdint>

// The whole run on the log that argument names, or on none when it is
// nullptr, which ends the program with status 1 at once.
[[noreturn]] void run_report(const char *argument);

// The completed name of the log to report on.
extern char *log_name;

// Fills log_name from the command line's argument, adding ".exp" unless
// the file's name ends in a dot and three characters.
void complete_log_name(const char *argument);

// Sums over the whole log, the two times in hundredths of a second; the
// totals line rounds them to seconds.
extern int64_t total_time;
extern int64_t total_errors;
extern int64_t total_error_time;

// Opens the log, checks that it starts with a header record and prints the
// heading; ends the program with status 255 before printing anything when
// the log cannot be opened or read or does not start with a header record.
void print_heading(const char *title);

// Prints one row for each test record up to the end of the log; ends the
// program with status 255 after these rows when reading the log fails.
void print_test_rows();

// The same rows, every record read by read_record and every row laid down
// piece by piece: the general way that print_test_rows takes for any line
// but the recorder's own, and the one that the tests hold it to.
void print_test_rows_by_record();

// Prints the totals line and closes the log.
void print_totals();

#endif
