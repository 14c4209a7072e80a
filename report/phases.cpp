// The heading, the test rows and the totals of the summary report.
#include "report.h"

#include <cstring>

#include "log.h"
#include "output.h"
#include "platform.h"

int64_t total_time;
int64_t total_errors;
int64_t total_error_time;
bool whole_row_printing = true;

static const char time_scale[] = "0----+----1----+----2----+----3----+----4----+----5----+----6";

// Hundredths of a second to seconds: halves round up for times of 0 or
// more; below 0 the division truncates toward zero, so -149 to 49 all
// give 0 and -150 gives -1.
static int64_t rounded_seconds(int64_t hundredths)
{
	return (hundredths + 50) / 100;
}

void print_heading(const char *title)
{
	log_file = open_log(log_name);
	if (log_file == nullptr)
		end_program(255);
	start_reading();
	if (read_record() == 0 || record_type != 'H') {
		(void)fclose(log_file);
		end_program(255);
	}

	print_bytes("\x1b\x0f", 2);
	print_spaces(20);
	print_text("*** SUMMARY REPORT *** ");
	print_text(title);
	print_text("\n    (");
	// The header text starts at column 2; a line of "H" alone has none.
	print_text(line_length > 2 ? line + 2 : "");
	print_text(")\n");
	print_spaces(55);
	print_text("in sec.\n   ");
	print_text(time_scale);
	print_text(" time errs time\n");
}

// Nearly every row has a test number of 0 to 99 and three small numbers of
// 0 or more, so it is exactly usual_row_length bytes long: "nn|", the
// chart, and " tttt eeee ssss" and CR LF. Such a row is laid down in place,
// over blanks; print_test_row prints any row, this one included, piece by
// piece.
constexpr size_t usual_row_length = 3 + 61 + 15 + 2;

// A usual row's blanks, bar and line end, into which its numbers and marker
// are written.
struct Row {
	char bytes[usual_row_length];
};

static constexpr Row blank_row_bytes()
{
	Row row{};
	for (char &c : row.bytes)
		c = ' ';
	row.bytes[2] = '|';
	row.bytes[usual_row_length - 2] = '\r';
	row.bytes[usual_row_length - 1] = '\n';
	return row;
}

static constexpr Row blank_row = blank_row_bytes();

// A usual row's numbers come from a table of their text. A test's time is
// at most 110 s (its fields are -999 to 9999), and its error count and
// error time are nearly always below that; a larger table saves no
// instructions, and 256 entries take 1 KB, little even in DOS's one
// segment of 64 KiB.
constexpr int number_table_size = 256;

static bool is_usual_row(int64_t seconds, int64_t errors, int64_t error_seconds)
{
	return test_number >= 0 && test_number <= 99 && seconds >= 0 && seconds < number_table_size && errors >= 0 &&
	       errors < number_table_size && error_seconds >= 0 && error_seconds < number_table_size;
}

// "%4d" of the numbers 0 to number_table_size - 1.
struct NumberTable {
	char text[number_table_size][4];
};

static constexpr NumberTable number_table_text()
{
	NumberTable numbers{};
	for (int n = 0; n < number_table_size; n++) {
		int value = n;
		for (int column = 3; column >= 0; column--) {
			numbers.text[n][column] = value > 0 || column == 3 ? static_cast<char>('0' + value % 10) : ' ';
			value /= 10;
		}
	}
	return numbers;
}

static constexpr NumberTable number_table = number_table_text();

// Where a usual row's marker stands on the chart and which byte it is, by
// the row's seconds, 0 to number_table_size - 1: the marker at that many
// seconds, or for a test of 60 seconds or more a star at the chart's end.
// They are looked up, not chosen by a comparison: whether a test took a
// minute is as good as random, and a wrong guess of a branch on it costs
// more than the rest of the row, so a compiler must not be given one to
// make.
struct MarkerTable {
	unsigned char column[number_table_size];
	char byte[number_table_size];
};

static constexpr MarkerTable marker_table_entries()
{
	MarkerTable markers{};
	for (int seconds = 0; seconds < number_table_size; seconds++) {
		bool in_chart = seconds < 60;
		markers.column[seconds] = static_cast<unsigned char>(in_chart ? seconds : 60);
		markers.byte[seconds] = in_chart ? '\xa5' : '*';
	}
	return markers;
}

static constexpr MarkerTable marker_table = marker_table_entries();

// Writes value, 0 to number_table_size - 1, over the four blanks that end
// just before end.
static void put_four(char *end, int value)
{
	memcpy(end - 4, number_table.text[value], 4);
}

static void print_usual_row(int seconds, int errors, int error_seconds)
{
	// Columns 0 and 1 hold the test number, 2 the bar, 3 to 63 the chart;
	// the three numbers, each four wide after a blank, end before columns
	// 69, 74 and 79, where the line end starts.
	char *out = output_room(usual_row_length);
	memcpy(out, blank_row.bytes, usual_row_length);
	memcpy(out, number_table.text[test_number] + 2, 2);
	out[3 + marker_table.column[seconds]] = marker_table.byte[seconds];
	put_four(out + 69, seconds);
	put_four(out + 74, errors);
	put_four(out + 79, error_seconds);
	output_used += usual_row_length;
}

static void print_test_row(int64_t test_errors, int64_t test_error_time)
{
	int duration = test_end - test_start;
	total_time += duration;
	total_error_time += test_error_time;
	int64_t seconds = rounded_seconds(duration);
	int64_t error_seconds = rounded_seconds(test_error_time);

	if (whole_row_printing && is_usual_row(seconds, test_errors, error_seconds)) {
		print_usual_row(static_cast<int>(seconds), static_cast<int>(test_errors),
				static_cast<int>(error_seconds));
		return;
	}
	print_number(test_number, 2);
	print_text("|");
	if (seconds < 60) {
		print_spaces(seconds);
		print_text("\xa5");
		print_spaces(60 - seconds);
	} else {
		print_spaces(60);
		print_text("*");
	}
	print_text(" ");
	print_number(seconds, 4);
	print_text(" ");
	print_number(test_errors, 4);
	print_text(" ");
	print_number(error_seconds, 4);
	print_text("\n");
}

void print_test_rows()
{
	int64_t test_errors = 0;
	int64_t test_error_time = 0;

	for (;;) {
		if (!read_record())
			break;
		switch (record_type) {
		case 'E':
			test_errors++;
			test_error_time += error_end - error_start;
			break;
		case 'T':
			print_test_row(test_errors, test_error_time);
			total_errors += test_errors;
			test_errors = 0;
			test_error_time = 0;
			break;
		}
	}
	// The totals of a log that could not be read to its end would be wrong.
	// The log was only read: closing it cannot fail the report.
	if (log_read_failed) {
		(void)fclose(log_file);
		end_program(255);
	}
}

void print_totals()
{
	int64_t total_seconds = rounded_seconds(total_time);
	int64_t total_error_seconds = rounded_seconds(total_error_time);
	print_text("   ");
	print_text(time_scale);
	print_text(" ");
	print_number(total_seconds, 4);
	print_text(" ");
	print_number(total_errors, 4);
	print_text(" ");
	print_number(total_error_seconds, 4);
	print_text("\n");
	// The log was only read: closing it cannot fail the report.
	(void)fclose(log_file);
}
