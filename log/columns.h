// Where each field of a record stands on its line, from column 0, and how
// wide it is: read by the general reader and by the decoder of the
// recorder's own lines alike.
#ifndef TOLVANER_COLUMNS_H
#define TOLVANER_COLUMNS_H

// Column 0 holds a record's type; an "H" record's text starts here.
constexpr int header_text_column = 2;

constexpr int test_number_column = 2;
constexpr int test_number_width = 2;
constexpr int test_start_column = 5;
constexpr int test_end_column = 10;

constexpr int error_start_column = 2;
constexpr int error_end_column = 7;

// Every time is four characters wide.
constexpr int time_width = 4;

#endif
