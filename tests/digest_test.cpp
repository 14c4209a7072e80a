// The page's digest of the bytes of a log that the program read, built
// here for the host: the same bytes give the same digest however they are
// cut into blocks, and bytes that differ in any one byte, or in their
// length, give another.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digest.h"
#include "in_blocks.h"

namespace {

// The digest of bytes, written in blocks of the given sizes, the rest in
// one block at the end.
uint64_t digest_of(const std::string &bytes, const std::vector<size_t> &cuts = {})
{
	start_digest();
	in_blocks(bytes, cuts, digest_bytes);
	return digest_so_far();
}

std::string random_bytes(std::mt19937 &random, size_t size)
{
	std::string bytes(size, '\0');
	for (char &byte : bytes)
		byte = static_cast<char>(random() & 0xff);
	return bytes;
}

TEST(Digest, IsOfTheBytesHoweverTheyAreCut)
{
	std::mt19937 random(7);
	for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{100}, size_t{70000}}) {
		std::string bytes = random_bytes(random, size);
		uint64_t whole = digest_of(bytes);
		for (int trial = 0; trial < 50; trial++) {
			std::vector<size_t> cuts;
			for (size_t left = size; left > 0;) {
				size_t cut = random() % (trial % 2 == 0 ? 40 : 5000);
				cuts.push_back(cut);
				left -= std::min(cut, left);
			}
			EXPECT_EQ(digest_of(bytes, cuts), whole) << size << " bytes, trial " << trial;
		}
	}
}

TEST(Digest, TellsBytesThatDifferInOneByteOrTheirLength)
{
	std::mt19937 random(11);
	std::string bytes = random_bytes(random, 200);
	uint64_t digest = digest_of(bytes);
	for (size_t at = 0; at < bytes.size(); at++) {
		for (int bit = 0; bit < 8; bit++) {
			std::string changed = bytes;
			changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
			EXPECT_NE(digest_of(changed), digest) << "byte " << at << ", bit " << bit;
		}
	}
	EXPECT_NE(digest_of(bytes + '\0'), digest);
	EXPECT_NE(digest_of(bytes.substr(0, 199)), digest);
	EXPECT_NE(digest_of(std::string(32, '\0')), digest_of(std::string(64, '\0')));
	EXPECT_NE(digest_of(""), digest_of(std::string(1, '\0')));
}

// The values themselves, so that a change in how the digest is made (a
// lane, a step, the count of bytes mixed in at the end) shows here, where
// the tests above would pass a digest made weaker that still tells their
// bytes apart.
TEST(Digest, KeepsItsValues)
{
	std::string stripes;
	for (int i = 0; i < 100; i++)
		stripes += static_cast<char>(i * 37 + 11);
	EXPECT_EQ(digest_of(""), UINT64_C(10416879180377615705));
	EXPECT_EQ(digest_of("H Run 3\r\nT  1 0000 1234\r\n"), UINT64_C(11276156365351678505));
	EXPECT_EQ(digest_of(stripes), UINT64_C(2790898734259485051));
	EXPECT_EQ(digest_of(std::string(64, '\0')), UINT64_C(1528058682309646889));
}

} // namespace
