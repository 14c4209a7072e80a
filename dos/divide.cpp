// The 64-bit divisions that the compiler calls for the report's 64-bit
// sums. The compiler's own helpers are 32-bit protected-mode code that goes
// wrong in 16-bit code, so these are written here: shift and subtract, one
// bit of the quotient a step, in 32 bits when both numbers fit there.
#include <cstdint>

static uint64_t divide(uint64_t dividend, uint64_t divisor, uint64_t *remainder)
{
	if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
		uint32_t n = static_cast<uint32_t>(dividend), d = static_cast<uint32_t>(divisor);
		*remainder = n % d;
		return n / d;
	}
	uint64_t quotient = 0, rest = 0;
	for (int bit = 63; bit >= 0; bit--) {
		rest = (rest << 1) | ((dividend >> bit) & 1);
		if (rest >= divisor) {
			rest -= divisor;
			quotient |= uint64_t{1} << bit;
		}
	}
	*remainder = rest;
	return quotient;
}

static uint64_t magnitude(int64_t value)
{
	return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

extern "C" {

uint64_t __udivdi3(uint64_t a, uint64_t b)
{
	uint64_t r;
	return divide(a, b, &r);
}

uint64_t __umoddi3(uint64_t a, uint64_t b)
{
	uint64_t r;
	divide(a, b, &r);
	return r;
}

// Signed: the quotient truncates toward zero, the remainder takes the
// dividend's sign.
int64_t __divdi3(int64_t a, int64_t b)
{
	uint64_t r;
	uint64_t q = divide(magnitude(a), magnitude(b), &r);
	return static_cast<int64_t>((a < 0) != (b < 0) ? 0 - q : q);
}

int64_t __moddi3(int64_t a, int64_t b)
{
	uint64_t r;
	divide(magnitude(a), magnitude(b), &r);
	return static_cast<int64_t>(a < 0 ? 0 - r : r);
}
}
