// The DOS build's 64-bit division, built here for the host: its quotients
// and remainders must be the host's own, whose / and % on a 64-bit machine
// are the processor's instructions. The DOS build reaches the general path,
// past 32 bits, only on the totals of a very long log.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

extern "C" {
uint64_t __udivdi3(uint64_t a, uint64_t b);
uint64_t __umoddi3(uint64_t a, uint64_t b);
int64_t __divdi3(int64_t a, int64_t b);
int64_t __moddi3(int64_t a, int64_t b);
}

namespace {

// 0 to 3, every power of two with its neighbours, 2^32 - 1 to 2^32 + 1
// among them, and the largest values.
std::vector<uint64_t> edge_values()
{
	std::vector<uint64_t> values = {
		0, 1, 2, 3, std::numeric_limits<uint64_t>::max(), uint64_t{std::numeric_limits<int64_t>::max()}};
	for (int bit = 1; bit < 64; bit++) {
		uint64_t power = uint64_t{1} << bit;
		values.insert(values.end(), {power - 1, power, power + 1});
	}
	return values;
}

// Random numbers of every width from 1 to 64 bits.
std::vector<uint64_t> random_values(std::mt19937_64 &random, int count)
{
	std::vector<uint64_t> values;
	for (int i = 0; i < count; i++) {
		int bits = 1 + static_cast<int>(random() % 64);
		values.push_back(random() >> (64 - bits));
	}
	return values;
}

// -value, wrapping around at the most negative value instead of overflowing.
int64_t negated(int64_t value)
{
	return static_cast<int64_t>(0 - static_cast<uint64_t>(value));
}

void expect_unsigned(uint64_t a, uint64_t b)
{
	if (b == 0)
		return;
	EXPECT_EQ(__udivdi3(a, b), a / b) << a << " / " << b;
	EXPECT_EQ(__umoddi3(a, b), a % b) << a << " % " << b;
}

void expect_signed(int64_t a, int64_t b)
{
	// Division by 0, and the one quotient that does not fit, are undefined.
	if (b == 0 || (a == std::numeric_limits<int64_t>::min() && b == -1))
		return;
	EXPECT_EQ(__divdi3(a, b), a / b) << a << " / " << b;
	EXPECT_EQ(__moddi3(a, b), a % b) << a << " % " << b;
}

TEST(DosDivision, EdgeValuesAsTheHostDividesThem)
{
	std::vector<uint64_t> values = edge_values();
	for (uint64_t a : values)
		for (uint64_t b : values) {
			expect_unsigned(a, b);
			for (int64_t sa : {static_cast<int64_t>(a), negated(static_cast<int64_t>(a))})
				for (int64_t sb : {static_cast<int64_t>(b), negated(static_cast<int64_t>(b))})
					expect_signed(sa, sb);
		}
	for (uint64_t b : values)
		expect_signed(std::numeric_limits<int64_t>::min(), static_cast<int64_t>(b));
}

TEST(DosDivision, RandomValuesOfEveryWidth)
{
	std::mt19937_64 random(20261220);
	std::vector<uint64_t> dividends = random_values(random, 20000);
	std::vector<uint64_t> divisors = random_values(random, 20000);
	for (size_t i = 0; i < dividends.size(); i++) {
		expect_unsigned(dividends[i], divisors[i]);
		int64_t a = static_cast<int64_t>(dividends[i]), b = static_cast<int64_t>(divisors[i]);
		expect_signed(a, b);
		expect_signed(negated(a), b);
		expect_signed(a, negated(b));
	}
}

// The totals' rounding, the one division of 64 bits that the program does,
// on sums past 32 bits and of either sign.
TEST(DosDivision, RoundingOfLargeTotals)
{
	for (int64_t total : {int64_t{4294967296}, int64_t{4299930000}, int64_t{-4294967346}, int64_t{1} << 40,
			      std::numeric_limits<int64_t>::max() - 50})
		EXPECT_EQ(__divdi3(total + 50, 100), (total + 50) / 100) << total;
}

} // namespace
