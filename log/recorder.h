// The recorder's own test and error lines, which nearly every log is made
// of: "T nn ssss eeee" and "E ssss eeee", each field all digits at its
// columns but for a blank before a one-digit test number, a blank before
// each field, and CR LF or LF after the last. Such a line holds no CR,
// Ctrl-Z or zero byte and is shorter than the line buffer, so read_line
// would store its very bytes and field_value read the same numbers from
// them: where it lies whole in the reader's block, it is decoded there
// instead, with no pass over its bytes and no copy. Every other line is
// left to read_record.
#ifndef TOLVANER_RECORDER_H
#define TOLVANER_RECORDER_H

#include <cstdint>
#include <cstring>

#include "columns.h"
#include "platform.h"

constexpr int test_line_length = test_end_column + time_width;
constexpr int error_line_length = error_end_column + time_width;
// The bytes that a decoder looks at: the longest line, a test line, and
// CR LF. Only a line with this much of the block left is decoded in place.
constexpr int recorder_line_room = test_line_length + 2;

// What each of those bytes must be for a line to be the recorder's.
enum Lane : unsigned char { any_byte, fixed_byte, digit_byte, digit_or_blank };

struct LineShape {
	Lane lane[recorder_line_room];
	unsigned char byte[recorder_line_room];
};

// A field is its digits with a blank before it.
constexpr void put_field(LineShape &shape, int column, int width)
{
	shape.lane[column - 1] = fixed_byte;
	shape.byte[column - 1] = ' ';
	for (int i = 0; i < width; i++)
		shape.lane[column + i] = digit_byte;
}

constexpr void put_byte(LineShape &shape, int column, char byte)
{
	shape.lane[column] = fixed_byte;
	shape.byte[column] = static_cast<unsigned char>(byte);
}

constexpr void put_line_end(LineShape &shape, int column, bool cr_lf)
{
	if (cr_lf)
		put_byte(shape, column++, '\r');
	put_byte(shape, column, '\n');
}

constexpr LineShape test_line_shape(bool cr_lf)
{
	LineShape shape{};
	put_byte(shape, 0, 'T');
	put_field(shape, test_number_column, test_number_width);
	shape.lane[test_number_column] = digit_or_blank;
	put_field(shape, test_start_column, time_width);
	put_field(shape, test_end_column, time_width);
	put_line_end(shape, test_line_length, cr_lf);
	return shape;
}

constexpr LineShape error_line_shape(bool cr_lf)
{
	LineShape shape{};
	put_byte(shape, 0, 'E');
	put_field(shape, error_start_column, time_width);
	put_field(shape, error_end_column, time_width);
	put_line_end(shape, error_line_length, cr_lf);
	return shape;
}

// The four bytes at p as one number whose lowest byte is p[0], on a
// machine of either byte order: the one place where byte order matters.
// The copy is one load on a machine that loads from any address.
inline uint32_t four_bytes(const unsigned char *p)
{
	uint32_t word;
	memcpy(&word, p, sizeof word);
	if constexpr (big_endian)
		word = __builtin_bswap32(word);
	return word;
}

// A shape's test on all its bytes at once: each byte of a line of the
// shape, xor its pattern byte, is at most its limit byte. A fixed byte's
// pattern is that byte and its limit 0; a digit's pattern is '0', which
// takes '0' to '9' to 0 to 9 and every other byte past 15, and its limit
// 9; any other byte's limit is 255. A blank before a one-digit number is
// made a '0' before the test. Aligned, as the weights below are, so that
// SSE2's instructions take them straight from memory.
struct alignas(16) ShapeTest {
	unsigned char pattern[recorder_line_room];
	unsigned char limit[recorder_line_room];
};

constexpr ShapeTest shape_test(const LineShape &shape)
{
	ShapeTest test{};
	for (int i = 0; i < recorder_line_room; i++) {
		switch (shape.lane[i]) {
		case fixed_byte:
			test.pattern[i] = shape.byte[i];
			test.limit[i] = 0;
			break;
		case digit_byte:
		case digit_or_blank:
			test.pattern[i] = '0';
			test.limit[i] = 9;
			break;
		case any_byte:
			test.pattern[i] = 0;
			test.limit[i] = 255;
			break;
		}
	}
	return test;
}

// The bytes a decoder looks at, as one vector of the compiler's own, which
// is the machine's where it has one that wide. Vectors go into functions
// and out of them by reference: a machine with no vector registers (the
// 32-bit Windows build's) would pass them by value another way.
using LineBytes = unsigned char __attribute__((vector_size(recorder_line_room)));

inline void load_line_bytes(LineBytes &bytes, const unsigned char *p)
{
	memcpy(&bytes, p, sizeof bytes);
}

// Whether every byte is at most its limit's byte: by the machine's own
// instructions for it where the compiler names them, by the compiler's
// vectors elsewhere.
inline bool all_within(const LineBytes &bytes, const LineBytes &limit)
{
#if defined(__SSE2__)
	using Chars = char __attribute__((vector_size(recorder_line_room)));
	return __builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(bytes <= limit)) == 0xffff;
#elif defined(__wasm_simd128__)
	using Signed = signed char __attribute__((vector_size(recorder_line_room)));
	return !__builtin_wasm_any_true_v128(reinterpret_cast<Signed>(__builtin_wasm_sub_sat_u_i8x16(bytes, limit)));
#else
	auto beyond = bytes > limit;
	uint64_t halves[2];
	static_assert(sizeof halves == sizeof beyond, "a line's bytes are two words");
	memcpy(halves, &beyond, sizeof halves);
	return (halves[0] | halves[1]) == 0;
#endif
}

// Keeps the bytes of bytes where mask, each of whose bytes is 0 or all
// ones, has its ones, and clears the others: their and, but in
// WebAssembly their minimum, since the compiler makes that and a select
// of a zero vector, which the browser's engine makes three instructions
// and a fourth that clears a register.
template <class Mask> inline void keep_where_set(LineBytes &bytes, const Mask &mask)
{
	auto ones = reinterpret_cast<LineBytes>(mask);
#if defined(__wasm_simd128__)
	bytes = __builtin_wasm_min_u_i8x16(ones, bytes);
#else
	bytes &= ones;
#endif
}

inline bool has_shape(const LineBytes &bytes, const ShapeTest &test)
{
	LineBytes pattern, limit;
	load_line_bytes(pattern, test.pattern);
	load_line_bytes(limit, test.limit);
	LineBytes differences = bytes ^ pattern;
	return all_within(differences, limit);
}

inline unsigned digit_value(unsigned char c)
{
	return static_cast<unsigned>(c - '0');
}

inline bool is_digit(unsigned char c)
{
	return digit_value(c) <= 9;
}

// The same, a byte at a time, as DOS tests them: its 16-bit code pays more
// for 64-bit arithmetic than it saves.
inline bool has_shape_by_the_byte(const unsigned char *p, const LineShape &shape)
{
	for (int i = 0; i < recorder_line_room; i++) {
		switch (shape.lane[i]) {
		case fixed_byte:
			if (p[i] != shape.byte[i])
				return false;
			break;
		case digit_byte:
			if (!is_digit(p[i]))
				return false;
			break;
		case digit_or_blank:
			if (p[i] != ' ' && !is_digit(p[i]))
				return false;
			break;
		case any_byte:
			break;
		}
	}
	return true;
}

// The value of four digits, a shape's test having found them so, the
// first in the lowest byte of the word: each byte's low half is its
// digit; each digit times ten plus the next gives the two pairs of digits
// in bytes 0 and 2, and the first pair times a hundred plus the second the
// value, in bits 16 to 31. No byte passes 99 and no 16 bits pass 9999, so
// nothing carries. Every constant fits in an instruction of 32 bits.
inline int four_digits_value(uint32_t bytes)
{
	uint32_t digits = bytes & 0x0f0f0f0f;
	uint32_t pairs = ((digits * (10 << 8 | 1)) >> 8) & 0x00ff00ff;
	return static_cast<int>((pairs * (100 << 16 | 1)) >> 16);
}

// The time from the field of four digits at p + first to the one at
// p + second: the second's value less the first's.
inline int time_between(const unsigned char *p, int first, int second)
{
	if constexpr (!fields_by_the_byte) {
		return four_digits_value(four_bytes(p + second)) - four_digits_value(four_bytes(p + first));
	} else {
		auto value = [](const unsigned char *digits) {
			return static_cast<int>(digit_value(digits[0]) * 1000 + digit_value(digits[1]) * 100 +
						digit_value(digits[2]) * 10 + digit_value(digits[3]));
		};
		return value(p + second) - value(p + first);
	}
}

// The weights of a line's bytes whose sum, each byte times its weight,
// is its end less its start: a field's digits weigh their place values,
// 1000, 100, 10 and 1, the end's as they are and the start's negated, and
// every other byte 0. The weights sum to 0, so the digits' '0's cancel.
struct alignas(16) TimeWeights {
	short weight[recorder_line_room];
};

constexpr void put_place_values(TimeWeights &weights, int column, int sign)
{
	int place = 1000;
	for (int i = 0; i < time_width; i++, place /= 10)
		weights.weight[column + i] = static_cast<short>(sign * place);
}

constexpr TimeWeights time_weights(int start_column, int end_column)
{
	TimeWeights weights{};
	put_place_values(weights, start_column, -1);
	put_place_values(weights, end_column, 1);
	return weights;
}

extern const TimeWeights test_time_weights;
extern const TimeWeights error_time_weights;

// The time of a recorder's line at p, whose bytes are bytes, from its
// field at p + first to the one at p + second: where the machine has a
// dot product of 16-bit lanes (SSE2's pmaddwd, WebAssembly's
// i32x4.dot_i16x8_s), one of the bytes and the weights; elsewhere, and
// where a line is tested a byte at a time with its bytes not loaded, as
// time_between reads the fields.
inline int line_time(const unsigned char *p, const LineBytes &bytes, const TimeWeights &weights, int first, int second)
{
#if defined(__SSE2__) || defined(__wasm_simd128__)
	if constexpr (!fields_by_the_byte) {
		using Words = short __attribute__((vector_size(16)));
		using Ints = int __attribute__((vector_size(16)));
		Words low_weights, high_weights;
		memcpy(&low_weights, weights.weight, sizeof low_weights);
		memcpy(&high_weights, weights.weight + 8, sizeof high_weights);
		// Each half of the bytes widened to 16 bits, in the form that each
		// compiler makes its one instruction of (punpcklbw, i16x8.extend),
		// times its weights, and the lanes summed.
#if defined(__SSE2__)
		const LineBytes zero{};
		auto low = reinterpret_cast<Words>(
			__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
		auto high = reinterpret_cast<Words>(__builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11, 27,
									    12, 28, 13, 29, 14, 30, 15, 31));
		Ints sums = __builtin_ia32_pmaddwd128(low, low_weights) + __builtin_ia32_pmaddwd128(high, high_weights);
		sums += __builtin_shufflevector(sums, sums, 2, 3, 0, 1);
		sums += __builtin_shufflevector(sums, sums, 1, 0, 3, 2);
		return sums[0];
#else
		auto low =
			__builtin_convertvector(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7), Words);
		auto high = __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15),
						    Words);
		Ints sums = __builtin_wasm_dot_s_i32x4_i16x8(low, low_weights) +
			    __builtin_wasm_dot_s_i32x4_i16x8(high, high_weights);
		// The halves swapped by WebAssembly's own shuffle, whose lanes the
		// compiler keeps as they are written: where only some of a
		// shuffle's lanes are used it leaves the others' bytes 0, which
		// the browser's engine has no one instruction for. The last two
		// lanes are then taken out and added.
		using Signed = signed char __attribute__((vector_size(16)));
		auto lanes = reinterpret_cast<Signed>(sums);
		sums += reinterpret_cast<Ints>(__builtin_wasm_shuffle_i8x16(lanes, lanes, 8, 9, 10, 11, 12, 13, 14, 15,
									    0, 1, 2, 3, 4, 5, 6, 7));
		return sums[0] + sums[1];
#endif
	}
#endif
	(void)bytes;
	(void)weights;
	return time_between(p, first, second);
}

inline constexpr LineShape test_cr_lf = test_line_shape(true);
inline constexpr LineShape test_lf = test_line_shape(false);
inline constexpr LineShape error_cr_lf = error_line_shape(true);
inline constexpr LineShape error_lf = error_line_shape(false);

// The shapes' tests, and the bytes that make a blank before a one-digit
// number a '0', live in recorder.cpp, so that the decoders load them from
// memory: the browser's engine would make a vector constant anew at each
// use, at four instructions apiece.
extern const ShapeTest test_cr_lf_test;
extern const ShapeTest test_lf_test;
extern const ShapeTest error_cr_lf_test;
extern const ShapeTest error_lf_test;
extern const unsigned char blanks[recorder_line_room];
extern const unsigned char number_blank_to_zero[recorder_line_room];

// The length, line end included, of the recorder's test line at p, which
// has recorder_line_room bytes, its number into number and its end time
// less its start time into duration; 0 for any other line.
inline int recorder_test_line(const unsigned char *p, int *number, int *duration)
{
	int line_end;
	LineBytes bytes{};
	if constexpr (!fields_by_the_byte) {
		LineBytes blank, blank_to_zero;
		load_line_bytes(bytes, p);
		load_line_bytes(blank, blanks);
		load_line_bytes(blank_to_zero, number_blank_to_zero);
		// A blank before a one-digit number reads as a 0 there.
		keep_where_set(blank_to_zero, bytes == blank);
		bytes ^= blank_to_zero;
		line_end = has_shape(bytes, test_cr_lf_test) ? 2 : has_shape(bytes, test_lf_test) ? 1 : 0;
	} else
		line_end = has_shape_by_the_byte(p, test_cr_lf) ? 2 : has_shape_by_the_byte(p, test_lf) ? 1 : 0;
	if (line_end == 0)
		return 0;
	*duration = line_time(p, bytes, test_time_weights, test_start_column, test_end_column);
	// The number's bytes are digits, or a blank and a digit: a blank's low
	// half is 0, as a '0''s is.
	const unsigned char *n = p + test_number_column;
	*number = (n[0] & 0x0f) * 10 + (n[1] & 0x0f);
	return test_line_length + line_end;
}

// The same for the recorder's error line, with the time between its start
// and its end.
inline int recorder_error_line(const unsigned char *p, int *duration)
{
	int line_end;
	LineBytes bytes{};
	if constexpr (!fields_by_the_byte) {
		load_line_bytes(bytes, p);
		line_end = has_shape(bytes, error_cr_lf_test) ? 2 : has_shape(bytes, error_lf_test) ? 1 : 0;
	} else
		line_end = has_shape_by_the_byte(p, error_cr_lf) ? 2 : has_shape_by_the_byte(p, error_lf) ? 1 : 0;
	if (line_end == 0)
		return 0;
	*duration = line_time(p, bytes, error_time_weights, error_start_column, error_end_column);
	return error_line_length + line_end;
}

#endif
