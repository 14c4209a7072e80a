// A row of any test, piece by piece.
#include "row.h"

#include "output.h"

// Builds at compile time the 81-byte blank that lay_usual_row copies before adding figures, and
// prints rows of any width through the output buffer.
constexpr Row blank_row = [] {
	Row row{};
	for (char &c : row.bytes)
		c = ' ';
	row.bytes[number_width] = '|';
	row.bytes[usual_row_length - 2] = '\r';
	row.bytes[usual_row_length - 1] = '\n';
	return row;
}();

// lay_usual_row copies its second sixteen bytes for the third and fourth.
constexpr bool middle_is_blanks()
{
	for (int i = 16; i < 64; i++)
		if (blank_row.bytes[i] != ' ')
			return false;
	return true;
}
static_assert(middle_is_blanks(), "a usual row's bytes 16 to 63 are blanks until its figures are laid down");

void print_any_row(int number, int64_t seconds, int64_t errors, int64_t error_seconds)
{
	print_number(number, number_width);
	print_text("|");
	// At 7 seconds, 7 spaces, the marker and 53 spaces fill the chart's 61 characters.
	if (seconds < scale_seconds) {
		print_spaces(seconds);
		print_bytes(&marker_byte, 1);
		print_spaces(scale_seconds - seconds);
	} else {
		print_spaces(scale_seconds);
		print_bytes(&star_byte, 1);
	}
	const int64_t figures[] = {seconds, errors, error_seconds};
	for (int64_t figure : figures) {
		print_text(" ");
		print_number(figure, figure_width);
	}
	// print_text sends this as CR LF, matching bytes 79 and 80 of a usual row.
	print_text("\n");
}
