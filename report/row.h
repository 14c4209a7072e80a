// A test's row of the report: its columns, the rules that round its times
// and place its marker, and the two ways of laying it down, piece by piece
// for any row and whole for the usual one.
#ifndef TOLVANER_ROW_H
#define TOLVANER_ROW_H

#include <cstdint>
#include <cstring>

#include "output.h"

// The chart's scale, over the rows and on the totals line: its character
// k stands for k seconds.
inline constexpr char time_scale[] = "0----+----1----+----2----+----3----+----4----+----5----+----6";
// The scale's last second: a test that takes this long or longer is
// marked with a star there.
constexpr int scale_seconds = 60;
static_assert(sizeof time_scale == scale_seconds + 2, "the scale has a character for each second, 0 to 60");

// The byte that marks a test's seconds on the chart (Ñ in code page 437),
// and the one at the scale's end for a test of a minute or more.
constexpr char marker_byte = '\xa5';
constexpr char star_byte = '*';

// A row is "%2d|", the chart of chart_width characters, and " %4d" three
// times: the test's seconds, its error count and its error seconds.
constexpr int number_width = 2;
constexpr int chart_column = number_width + 1;
constexpr int chart_width = scale_seconds + 1;
constexpr int figure_width = 4;
// Where the text of figure 0, 1 or 2 ends.
constexpr int figure_end(int figure)
{
	return chart_column + chart_width + (figure + 1) * (1 + figure_width);
}
// A row whose number and figures fit their widths, with its CR LF.
constexpr int usual_row_length = figure_end(2) + 2;

// Hundredths of a second to seconds: halves round up for times of 0 or
// more; below 0 the division truncates toward zero, so -149 to 49 all
// give 0 and -150 gives -1.
inline int64_t rounded_seconds(int64_t hundredths)
{
	return (hundredths + 50) / 100;
}

// Any row, piece by piece: the number, the bar, the marker at its seconds
// or the star at the scale's end, and the figures, each widened by a
// number too wide for it.
void print_any_row(int number, int64_t seconds, int64_t errors, int64_t error_seconds);

// A usual row's figures come from a table of their text. A test's time is
// at most 110 s (its fields are -999 to 9999), and its error count and
// error time are nearly always below that; a larger table saves no
// instructions, and 256 entries take 1 KB, little even in DOS's one
// segment of 64 KiB.
constexpr int number_table_size = 256;

// "%4d" of the numbers 0 to number_table_size - 1.
struct NumberTable {
	char text[number_table_size][figure_width];
};

constexpr NumberTable number_table_text()
{
	NumberTable numbers{};
	for (int n = 0; n < number_table_size; n++) {
		int value = n;
		for (int column = figure_width - 1; column >= 0; column--) {
			numbers.text[n][column] =
				value > 0 || column == figure_width - 1 ? static_cast<char>('0' + value % 10) : ' ';
			value /= 10;
		}
	}
	return numbers;
}

inline constexpr NumberTable number_table = number_table_text();

// Where a usual row's marker stands on the chart and which byte it is, by
// the row's seconds. They are looked up, not chosen by a comparison:
// whether a test took a minute is as good as random, and a wrong guess of
// a branch on it costs more than the rest of the row, so a compiler must
// not be given one to make.
struct MarkerTable {
	unsigned char column[number_table_size];
	char byte[number_table_size];
};

constexpr MarkerTable marker_table_entries()
{
	MarkerTable markers{};
	for (int seconds = 0; seconds < number_table_size; seconds++) {
		bool in_chart = seconds < scale_seconds;
		markers.column[seconds] =
			static_cast<unsigned char>(chart_column + (in_chart ? seconds : scale_seconds));
		markers.byte[seconds] = in_chart ? marker_byte : star_byte;
	}
	return markers;
}

inline constexpr MarkerTable marker_table = marker_table_entries();

// A usual row's blanks, its bar and its CR; in row.cpp, so that it is
// loaded from memory, where the browser's engine would make each vector
// constant anew at each use.
struct Row {
	char bytes[usual_row_length];
};
extern const Row blank_row;

// A usual row, whole, at out: the same bytes as print_any_row's, for a
// test number of 0 to 99 and figures of 0 to number_table_size - 1.
inline void lay_usual_row(char *out, unsigned number, unsigned seconds, unsigned errors, unsigned error_seconds)
{
	// The blanks, bar and line end sixteen bytes at a time, where a copy of
	// any other size, or a loop of them, can be a call.
	// The middle three are blanks alone (row.cpp), one copy's bytes.
	memcpy(out, blank_row.bytes, 16);
	memcpy(out + 16, blank_row.bytes + 16, 16);
	memcpy(out + 32, blank_row.bytes + 16, 16);
	memcpy(out + 48, blank_row.bytes + 16, 16);
	memcpy(out + 64, blank_row.bytes + 64, 16);
	static_assert(usual_row_length == 5 * 16 + 1, "a row is five copies of sixteen bytes and its line feed");
	out[80] = '\n';
	memcpy(out, number_table.text[number] + figure_width - number_width, number_width);
	out[marker_table.column[seconds]] = marker_table.byte[seconds];
	memcpy(out + figure_end(0) - figure_width, number_table.text[seconds], figure_width);
	memcpy(out + figure_end(1) - figure_width, number_table.text[errors], figure_width);
	memcpy(out + figure_end(2) - figure_width, number_table.text[error_seconds], figure_width);
}

// The same, into the report.
inline void print_usual_row(int number, int seconds, int errors, int error_seconds)
{
	lay_usual_row(output_room(usual_row_length), static_cast<unsigned>(number), static_cast<unsigned>(seconds),
		      static_cast<unsigned>(errors), static_cast<unsigned>(error_seconds));
	output_used += usual_row_length;
}

// The seconds of a usual row's time, given as its hundredths plus 50, 0
// or more and below usual_hundredths: a multiply, which every compiler and
// the browser's first tier keep as one, where some keep a division.
constexpr uint32_t usual_hundredths = number_table_size * 100;
constexpr uint32_t usual_seconds(uint32_t hundredths_and_a_half)
{
	return (hundredths_and_a_half * 5243) >> 19;
}

constexpr bool usual_seconds_divide_by_100()
{
	for (uint32_t n = 0; n < usual_hundredths; n++)
		if (usual_seconds(n) != n / 100)
			return false;
	return true;
}
static_assert(usual_seconds_divide_by_100(), "usual_seconds is a division by 100 over its range");

// Lays down at out the row of a test numbered number, 0 to 99, that took
// duration hundredths, after errors error records of error_time
// hundredths in all, when the row is usual, which a test of -50
// hundredths or more is when its figures fit; false, with nothing laid
// down, for any other row.
inline bool lay_row_if_usual(char *out, int number, int duration, int64_t errors, int64_t error_time)
{
	// Below -50 hundredths the sums wrap to large values, as unsigned.
	uint32_t time = static_cast<uint32_t>(duration + 50);
	uint64_t errors_time = static_cast<uint64_t>(error_time + 50);
	if (time >= usual_hundredths || errors_time >= usual_hundredths ||
	    static_cast<uint64_t>(errors) >= number_table_size)
		return false;
	lay_usual_row(out, static_cast<unsigned>(number), usual_seconds(time), static_cast<unsigned>(errors),
		      usual_seconds(static_cast<uint32_t>(errors_time)));
	return true;
}

#endif
