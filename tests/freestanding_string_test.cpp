// The string functions of the builds that have no C library, built for the
// host under names of their own, so that the host's are left alone, and
// held to what a C library's do with bytes of 0x80 and above, which a
// signed char holds as negative.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#define memcpy freestanding_memcpy
#define memset freestanding_memset
#define strlen freestanding_strlen
#include "../freestanding/string.cpp" // NOLINT(bugprone-suspicious-include): built here under the names above
#undef memcpy
#undef memset
#undef strlen

namespace {

// Every byte but the zero that ends a string, the high ones among them.
std::string every_byte()
{
	std::string bytes;
	for (int b = 1; b <= 0xff; b++)
		bytes += static_cast<char>(b);
	return bytes;
}

TEST(FreestandingString, LengthCountsEveryByteUpToTheZero)
{
	const std::string cases[] = {"", "R\x90SULT", "\x80", "\xff\xfe", "RUN3\xa5.EXP", every_byte()};
	for (const std::string &text : cases)
		EXPECT_EQ(freestanding_strlen(text.c_str()), text.size()) << text;
}

TEST(FreestandingString, CopyAndFillKeepHighBytes)
{
	const std::string from = every_byte();
	char to[0x100] = {};
	EXPECT_EQ(freestanding_memcpy(to, from.data(), from.size()), to);
	EXPECT_EQ(std::string(to, from.size()), from);
	EXPECT_EQ(to[from.size()], '\0');

	// memset takes the byte as an int and stores its low eight bits.
	for (int byte : {0xa5, 0x80, 0xff, -1, 0x1a5}) {
		char filled[8] = {};
		EXPECT_EQ(freestanding_memset(filled, byte, 7), filled);
		EXPECT_EQ(std::string(filled, 7), std::string(7, static_cast<char>(byte & 0xff))) << byte;
		EXPECT_EQ(filled[7], '\0');
	}
}

} // namespace
