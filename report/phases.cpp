// The heading, the test rows and the totals of the summary report.
#include "report.h"

#include "columns.h"
#include "log.h"
#include "output.h"
#include "platform.h"
#include "recorder.h"
#include "row.h"

int64_t total_time;
int64_t total_errors;
int64_t total_error_time;

// The error records read since the last test record, and the sum of their
// times in hundredths: the next test row's.
static int64_t test_errors;
static int64_t test_error_time;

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
	// A line of "H" alone has no header text.
	print_text(line_length > header_text_column ? line + header_text_column : "");
	print_text(")\n");
	print_spaces(55);
	print_text("in sec.\n   ");
	print_text(time_scale);
	print_text(" time errs time\n");
}

// The next record of any kind, through read_record, and its row for a test
// record; false at the end of the log.
static bool take_record()
{
	if (!read_record())
		return false;
	switch (record_type) {
	case 'E':
		test_errors++;
		test_error_time += error_end - error_start;
		break;
	case 'T': {
		int duration = test_end - test_start;
		total_time += duration;
		total_error_time += test_error_time;
		total_errors += test_errors;
		print_any_row(test_number, rounded_seconds(duration), test_errors, rounded_seconds(test_error_time));
		test_errors = 0;
		test_error_time = 0;
		break;
	}
	}
	return true;
}

// The recorder's own lines (recorder.h), taken where they lie in the
// reader's block for as long as they come one after the other with room
// for the longest of them, and their rows laid down whole while the
// report's buffer has room for one: the same sums and rows as
// take_record's, with no call a line. It stops at any other line, at a
// test line whose row is not usual, and at the end of the block or of
// the room, and leaves what follows to take_record. It calls nothing, so
// that the web page's engine keeps its values in registers, and it is a
// function of its own, called once a block, so that the engine optimises
// it as it runs.
[[gnu::noinline]] static void take_recorder_lines()
{
	if (block_end - next_byte < recorder_line_room ||
	    sizeof output_buffer - output_used < static_cast<size_t>(usual_row_length))
		return;
	const unsigned char *p = next_byte;
	char *out = output_buffer + output_used;
	// The last places where a line and a row have their room, as numbers,
	// since a pointer there could fall before the block.
	uintptr_t last_line = reinterpret_cast<uintptr_t>(block_end) - recorder_line_room;
	uintptr_t last_row = reinterpret_cast<uintptr_t>(output_buffer + sizeof output_buffer) - usual_row_length;
	// The sums stay in locals for the loop: the rows' bytes, written
	// through a char pointer, could be any variable's for the compiler.
	int64_t errors = test_errors;
	int64_t error_time = test_error_time;
	int64_t time_sum = total_time;
	int64_t errors_sum = total_errors;
	int64_t error_time_sum = total_error_time;
	while (reinterpret_cast<uintptr_t>(p) <= last_line) {
		int number, duration, length;
		if (p[0] == 'E' && (length = recorder_error_line(p, &duration)) != 0) {
			errors++;
			error_time += duration;
		} else if (p[0] == 'T' && (length = recorder_test_line(p, &number, &duration)) != 0 &&
			   lay_row_if_usual(out, number, duration, errors, error_time)) {
			out += usual_row_length;
			time_sum += duration;
			error_time_sum += error_time;
			errors_sum += errors;
			errors = 0;
			error_time = 0;
			if (reinterpret_cast<uintptr_t>(out) > last_row) {
				p += length;
				break;
			}
		} else {
			break;
		}
		p += length;
	}
	next_byte = p;
	output_used = static_cast<size_t>(out - output_buffer);
	test_errors = errors;
	test_error_time = error_time;
	total_time = time_sum;
	total_errors = errors_sum;
	total_error_time = error_time_sum;
}

// The totals of a log that could not be read to its end would be wrong.
static void end_rows()
{
	// The log was only read: closing it cannot fail the report.
	if (log_read_failed) {
		(void)fclose(log_file);
		end_program(255);
	}
}

void print_test_rows()
{
	test_errors = 0;
	test_error_time = 0;
	do {
		// A report whose buffer is full goes out before the next lines.
		(void)output_room(usual_row_length);
		take_recorder_lines();
	} while (take_record());
	end_rows();
}

void print_test_rows_by_record()
{
	test_errors = 0;
	test_error_time = 0;
	while (take_record()) {
	}
	end_rows();
}

void print_totals()
{
	print_text("   ");
	print_text(time_scale);
	const int64_t figures[] = {rounded_seconds(total_time), total_errors, rounded_seconds(total_error_time)};
	for (int64_t figure : figures) {
		print_text(" ");
		print_number(figure, figure_width);
	}
	print_text("\n");
	// The log was only read: closing it cannot fail the report.
	(void)fclose(log_file);
}
