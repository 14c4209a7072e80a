// The tests of the recorder's line shapes, which recorder.h declares.
#include "recorder.h"

// Evaluates the line shapes into constant tables at compile time; the extern declarations in
// recorder.h give these constexpr objects the external linkage that the inline decoders need.
constexpr ShapeTest test_cr_lf_test = shape_test(test_cr_lf);
constexpr ShapeTest test_lf_test = shape_test(test_lf);
constexpr ShapeTest error_cr_lf_test = shape_test(error_cr_lf);
constexpr ShapeTest error_lf_test = shape_test(error_lf);
constexpr TimeWeights test_time_weights = time_weights(test_start_column, test_end_column);
constexpr TimeWeights error_time_weights = time_weights(error_start_column, error_end_column);

constexpr unsigned char blanks[recorder_line_room] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
						      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
// A blank, 0x20, xor 0x10 gives '0', 0x30; the zero bytes leave the blanks between fields as they
// are.
constexpr unsigned char number_blank_to_zero[recorder_line_room] = {0, 0, ' ' ^ '0'};
static_assert(test_number_column == 2, "the number's first digit is the line's third byte");
