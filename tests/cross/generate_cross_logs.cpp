// Writes COUNT timing logs into FOLDER, named L0000.EXP, L0001.EXP and on,
// the same bytes for the same SEED on every machine. They are meant to
// reach every rule of the reader and the report, not only the recorder's
// own lines: near misses of the test and error lines, mixed line ends,
// lines about the buffer's length and far longer, empty lines, other
// record types, signed and blank fields, header texts with bytes above
// 0x7F, tests with hundreds of errors, and sizes from a few bytes to a few
// read blocks. The builds for the different systems must print the same
// report of each.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

uint64_t state;
// Whether this log may hold what ends a log before its end: an empty line
// or a Ctrl-Z. Most logs hold neither, so that they are read to their end.
bool may_end_early;

// splitmix64: small, and the same on every machine.
uint64_t next_random()
{
	uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
	z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
	z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
	return z ^ (z >> 31);
}

// A number from 0 to bound - 1.
int below(int bound)
{
	return static_cast<int>(next_random() % static_cast<uint64_t>(bound));
}

// True once in every n calls, on average.
bool one_in(int n)
{
	return below(n) == 0;
}

std::string digits(int value, int width)
{
	std::string text(static_cast<size_t>(width), '0');
	for (int i = width - 1; i >= 0; i--, value /= 10)
		text[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
	return text;
}

// A field as the recorder writes it, or now and then one that a person or
// another tool wrote: signed, blank, cut short, with letters.
std::string field(int width)
{
	if (!one_in(6))
		return digits(below(width == 2 ? 100 : 10000), width);
	static const char *const odd[] = {"-999", "+034", " 12 ", "    ",  "-1  ", "9999", "0000", "12a3",
					  "- 5 ", "+-1 ", "  -7", "\t 42", "-0  ", "+999", " +1 ", "0x12"};
	std::string text = odd[below(16)];
	if (width == 2)
		text = text.substr(static_cast<size_t>(below(3)), 2);
	return text;
}

std::string test_line()
{
	return "T " + (one_in(3) ? " " + digits(below(10), 1) : field(2)) + " " + field(4) + " " + field(4);
}

std::string error_line()
{
	return "E " + field(4) + " " + field(4);
}

// A byte that changes how a line reads when it stands in one of its
// columns. A line feed can make an empty line, and a Ctrl-Z ends the log.
char odd_byte()
{
	static const char bytes[] = {' ', '+', '-', 'a', 'T', 'E', '\r', '\0', '\t', '5', '\xa5', '\n', '\x1a'};
	return bytes[below(static_cast<int>(sizeof bytes) - (may_end_early ? 0 : 2))];
}

// A recorder's line with a byte replaced, put in or taken out.
std::string near_miss(std::string line)
{
	size_t column = static_cast<size_t>(below(static_cast<int>(line.size()) + 1));
	switch (below(3)) {
	case 0:
		if (column < line.size()) {
			line[column] = odd_byte();
			break;
		}
		[[fallthrough]];
	case 1:
		line.insert(column, 1, odd_byte());
		break;
	default:
		if (column < line.size())
			line.erase(column, 1);
	}
	return line;
}

std::string text(int length, bool high_bytes)
{
	std::string t;
	for (int i = 0; i < length; i++) {
		int c = high_bytes && one_in(3) ? 0x80 + below(0x80) : 0x20 + below(0x5f);
		t += static_cast<char>(c);
	}
	return t;
}

// A line long enough to go on as records of its own: it holds a test or
// error line, or other text, where the buffer cuts it.
std::string long_line()
{
	int length = one_in(2) ? 78 + below(5) : 83 + below(320);
	std::string line = (one_in(2) ? "H " : "X ") + text(length, true);
	if (one_in(2)) {
		std::string record = one_in(2) ? test_line() : error_line();
		size_t at = 79 * static_cast<size_t>(1 + below(2));
		if (at < line.size())
			line.replace(at, std::min(record.size(), line.size() - at), record);
	}
	return line;
}

std::string short_line()
{
	std::string line = one_in(2) ? test_line() : error_line();
	return line.substr(0, static_cast<size_t>(below(static_cast<int>(line.size()))));
}

std::string other_line()
{
	static const char *const lines[] = {"X 1234 5678", "e 0000 9999",     "t  1 0000 0100", "H later header",
					    "#",           " T  1 0000 0100", "\xa5 0000 0100", "ET 0000 0100"};
	return lines[below(8)];
}

std::string body_line()
{
	int kind = below(100);
	if (kind < 40)
		return test_line();
	if (kind < 70)
		return error_line();
	if (kind < 85)
		return near_miss(one_in(2) ? test_line() : error_line());
	if (kind < 90)
		return long_line();
	if (kind < 95)
		return short_line();
	if (kind < 99 || !may_end_early)
		return other_line();
	return "";
}

std::string line_end()
{
	int kind = below(10);
	return kind < 5 ? "\r\n" : kind < 8 ? "\n" : kind < 9 ? "\r\r\n" : "\r";
}

std::string first_line()
{
	if (!one_in(12))
		return one_in(10) ? "H" : "H " + text(below(90), true);
	static const char *const lines[] = {"", "T  1 0000 0100", "h lower case", "\x1aH", " H", "\rH text"};
	return lines[below(6)];
}

std::string make_log()
{
	may_end_early = one_in(3);
	if (one_in(15)) {
		// A few bytes of anything.
		std::string bytes;
		for (int n = below(12); n > 0; n--)
			bytes += one_in(2) ? odd_byte() : "HTE 0"[below(5)];
		return bytes;
	}
	int size_class = below(10);
	int lines = size_class < 6 ? below(40) : size_class < 9 ? below(2000) : 3000 + below(12000);
	std::string log = first_line() + line_end();
	// Now and then a test with 900 to 999 or 90 to 99 errors of 10 s:
	// counts and error times of two to four digits that start with a 9,
	// those of 256 and more past the numbers' table of a usual row.
	int many_errors_at = one_in(8) ? below(lines + 1) : -1;
	for (int i = 0; i <= lines; i++) {
		if (i == many_errors_at)
			for (int n = one_in(2) ? 900 + below(100) : 90 + below(10); n > 0; n--)
				log += "E 0000 1000" + line_end();
		if (i < lines)
			log += body_line() + line_end();
	}
	if (one_in(4))
		for (int n = 1 + below(3); n > 0; n--)
			log += error_line() + line_end();
	if (one_in(5))
		log += one_in(2) ? test_line() : error_line(); // no line end
	if (one_in(10))
		log += "\x1a";
	return log;
}

} // namespace

int main(int argc, char *argv[])
{
	if (argc != 4) {
		(void)fputs("usage: generate_cross_logs SEED COUNT FOLDER\n", stderr);
		return 2;
	}
	char *seed_end = nullptr;
	char *count_end = nullptr;
	uint64_t seed = strtoull(argv[1], &seed_end, 10);
	long count = strtol(argv[2], &count_end, 10);
	if (*argv[1] == '\0' || *seed_end != '\0' || *argv[2] == '\0' || *count_end != '\0' || count < 0 ||
	    count > 10000) {
		(void)fputs("generate_cross_logs: SEED is a whole number, COUNT one of 0 to 10000\n", stderr);
		return 2;
	}
	for (int i = 0; i < count; i++) {
		// Each log has its own stream of numbers, so that it is the same
		// whatever the count.
		state = seed * 1000003 + static_cast<uint64_t>(i);
		std::string name = std::string(argv[3]) + "/L" + digits(i, 4) + ".EXP";
		std::string log = make_log();
		FILE *file = fopen(name.c_str(), "wb");
		if (file == nullptr || fwrite(log.data(), 1, log.size(), file) != log.size() || fclose(file) != 0) {
			perror(name.c_str());
			return 1;
		}
	}
	return 0;
}
