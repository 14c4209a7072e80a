// Whole-program cases: a log's bytes and the arguments in, the report's
// exact bytes and the exit status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform.h"
#include "report_text.h"
#include "run_program.h"

namespace {

const std::string scale = "0----+----1----+----2----+----3----+----4----+----5----+----6";

// clang-format off
// The expected bytes are laid out a line of the report to a line.
std::string heading(const std::string &header)
{
	return "\x1b\x0f" + sp(20) + "*** SUMMARY REPORT *** tolvaner.exe\r\n" +
	       "    (" + header + ")\r\n" +
	       sp(55) + "in sec.\r\n" +
	       "   " + scale + " time errs time\r\n";
}

std::string totals(const std::string &numbers)
{
	return "   " + scale + numbers + "\r\n";
}

const std::string run3 =
	"H Run 3\r\n"
	"E 0120 0250\r\n"
	"E 0400 0410\r\n"
	"T  1 0000 1234\r\n"
	"T  2 1300 8000\r\n";

const std::string run3_report =
	heading("Run 3") +
	" 1|" + marked(12) + "   12    2    1\r\n" +
	" 2|" + starred + "   67    0    0\r\n" +
	totals("   79    2    1");
// clang-format on

// A log that the program refuses, for the file that a name must not open.
const std::string first_record_a_test = "T  1 0000 0100\r\nH\r\n";

// A test record whose start and end fields hold the given four characters.
std::string test_line(const std::string &start, const std::string &end)
{
	return "T  1 " + start + " " + end + "\r\n";
}

// Exact totals: 200,000 tests of -999 to 9999 add up to 2,199,600,000
// hundredths, more than a signed 32-bit sum holds.
std::string many_tests_log()
{
	std::string log = "H long\r\n";
	for (int i = 0; i < 200000; i++)
		log += "T 99 -999 9999\r\n";
	return log;
}

std::string many_tests_report()
{
	std::string report = heading("long");
	std::string row = "99|" + starred + "  110    0    0\r\n";
	for (int i = 0; i < 200000; i++)
		report += row;
	return report + totals(" 21996000    0    0");
}

// An error record's start and end come from columns 2-5 and 7-10, so 9999
// hundredths each time.
std::string many_errors_log(int count)
{
	std::string log = "H\r\n";
	for (int i = 0; i < count; i++)
		log += "E 0000 9999\r\n";
	return log + "T  3 0000 0100\r\n";
}

struct Case {
	const char *name;
	Files files;
	std::vector<std::string> args;
	std::string out;
	int status;
	// Fills in what differs between systems, or a log and report too large
	// to build for every test process; only the case that uses them builds
	// them.
	void (*build)(Case &) = nullptr;
	Folder folder = Folder::writable;
};

void build_many_tests(Case &c)
{
	c.files = {{"big.exp", many_tests_log()}};
	c.out = many_tests_report();
}

// On Linux a backslash is part of a file's name, so "ab.c\d" ends in a dot
// and three characters and is opened as it stands; on Windows and DOS,
// where the program runs under a launcher, it ends a folder, and d gets
// ".exp". Only the one file exists on each.
void backslash_is_a_name_on_linux(Case &c)
{
	if (!under_launcher())
		c.files = {{"ab.c\\d", run3}};
}

// On Linux ".\ab" is a file's own name of four characters that starts
// with a dot, so it is opened as it stands; on Windows and DOS the
// backslash ends the folder ".", and "ab" gets ".exp".
void dot_backslash_is_a_name_on_linux(Case &c)
{
	if (!under_launcher())
		c.files = {{".\\ab", run3}, {".\\ab.exp", first_record_a_test}};
}

// On DOS a tab in the command line parts the arguments as a blank does, and
// the log is run3. On Linux the one argument holds the tab, part of the
// log's name; Windows gets it as one argument too, and no Windows file
// name holds a tab.
void tab_parts_arguments_on_dos(Case &c)
{
	if (under_dosbox())
		return;
	if (under_launcher()) {
		c.out = "";
		c.status = 255;
	} else {
		c.files = {{"run3\tother.exp", run3}};
	}
}

// A log that the program may only read, as on a CD or a share.
void read_only(Case &c)
{
	c.folder = Folder::read_only;
}

// Totals exactly as wide as a power of ten, and a negative one exactly as
// wide as its column with its sign: 10000 error seconds in a row and in
// the totals, 10000 and -1000 total seconds.
void build_powers_of_ten(Case &c)
{
	std::string log = "H\r\n";
	for (int i = 0; i < 100; i++)
		log += "E 0000 9999\r\n";
	log += "E 0000 0100\r\nT  1 0000 0100\r\n";
	std::string report = heading("") + " 1|" + marked(1) + "    1  101 10000\r\n";
	for (int i = 0; i < 100; i++) {
		log += "T  2 0000 9999\r\n";
		report += " 2|" + starred + "  100    0    0\r\n";
	}
	c.files = {{"p.exp", log}};
	c.out = report + totals(" 10000  101 10000");
}

void build_minus_1000(Case &c)
{
	std::string log = "H\r\n";
	std::string report = heading("");
	for (int i = 0; i < 100; i++) {
		log += "T  3 0000 -999\r\n";
		report += " 3|" + std::string(marker) + sp(69) + "   -9    0    0\r\n";
	}
	log += "T  4 0000 -200\r\n";
	report += " 4|" + std::string(marker) + sp(61) + "   -1    0    0\r\n";
	c.files = {{"m.exp", log}};
	c.out = report + totals(" -1000    0    0");
}

// A Ctrl-Z inside a line ends the log for good, also when the log goes on
// for more read blocks after it.
void build_ctrl_z_before_more_blocks(Case &c)
{
	std::string log = "H\r\nT  1 0000 0100\r\nT  2 00\x1a"
			  "00 0200\r\n";
	while (log.size() < 3 * log_block_size)
		log += "T  3 0000 0300\r\n";
	c.files = {{"z.exp", log}};
}

// Error counts and error times of three and four digits that start with a
// 9, past the numbers' table: 950 errors of 10 s, 95 of them, and 9.
void build_numbers_starting_with_nine(Case &c)
{
	std::string log = "H\r\n";
	for (int errors : {950, 95, 9}) {
		for (int e = 0; e < errors; e++)
			log += "E 0000 1000\r\n";
		log += "T  1 0000 0100\r\n";
	}
	c.files = {{"n.exp", log}};
	c.out = heading("") + " 1|" + marked(1) + "    1  950 9500\r\n" + " 1|" + marked(1) + "    1   95  950\r\n" +
		" 1|" + marked(1) + "    1    9   90\r\n" + totals("    3 1054 10540");
}

void PrintTo(const Case &c, std::ostream *os)
{
	*os << c.name;
}

const std::string long_name(200, 'n');
const std::string header79 = "H " + std::string(77, 'x');

// clang-format off
std::vector<Case> cases()
{
	return {
		// The report.
		{"worked_example", {{"run3.exp", run3}}, {"run3"}, run3_report, 0},
		{"header_only", {{"h.exp", "H just a header\r\n"}}, {"h"}, heading("just a header") + totals("    0    0    0"), 0},
		{"header_letter_alone", {{"h.exp", "H\r\n"}}, {"h"}, heading("") + totals("    0    0    0"), 0},
		{"header_text_ends_at_zero_byte", {{"h.exp", std::string("H ab\0cd\r\n", 9)}}, {"h"}, heading("ab") + totals("    0    0    0"), 0},
		{"just_under_a_minute", {{"m.exp", "H\r\n" + test_line("0000", "5949")}}, {"m"},
		 heading("") + " 1|" + marked(59) + "   59    0    0\r\n" + totals("   59    0    0"), 0},
		{"a_minute_after_rounding", {{"m.exp", "H\r\n" + test_line("0000", "5950")}}, {"m"},
		 heading("") + " 1|" + starred + "   60    0    0\r\n" + totals("   60    0    0"), 0},
		{"totals_round_the_raw_sums",
		 {{"r.exp", "H\r\n" + test_line("0000", "0140") + test_line("0000", "0140") + test_line("0000", "0140")}}, {"r"},
		 heading("") +
			 one_second_row +
			 one_second_row +
			 one_second_row + totals("    4    0    0"), 0},
		{"error_time_rounds_at_its_half", {{"e.exp", "H\r\nE 0000 0149\r\nT  1 0000 0100\r\nE 0000 0150\r\nT  2 0000 0100\r\n"}}, {"e"},
		 heading("") + " 1|" + marked(1) + "    1    1    1\r\n" + " 2|" + marked(1) + "    1    1    2\r\n" +
			 totals("    2    2    3"), 0},
		{"errors_after_last_test_count_nowhere",
		 {{"e.exp", "H\r\nE 0000 0500\r\nT  1 0000 1000\r\nE 0000 9000\r\nE 0000 9000\r\n"}}, {"e"},
		 heading("") + " 1|" + marked(10) + "   10    1    5\r\n" + totals("   10    1    5"), 0},
		{"negative_duration_lengthens_row", {{"n.exp", "H\r\n" + test_line("0150", "0000")}}, {"n"},
		 heading("") + " 1|" + marker + sp(61) + "   -1    0    0\r\n" + totals("   -1    0    0"), 0},
		{"negative_duration_of_1_49_s_shows_zero", {{"n.exp", "H\r\n" + test_line("0149", "0000")}}, {"n"},
		 heading("") + " 1|" + marked(0) + "    0    0    0\r\n" + totals("    0    0    0"), 0},
		{"wide_number_widens_row", {{"w.exp", many_errors_log(101)}}, {"w"},
		 heading("") + " 3|" + marked(1) + "    1  101 10099\r\n" + totals("    1  101 10099"), 0},
		{"negative_test_number", {{"t.exp", "H\r\nT -7 0000 0100\r\n"}}, {"t"},
		 heading("") + "-7|" + marked(1) + "    1    0    0\r\n" + totals("    1    0    0"), 0},
		{"other_records_and_later_header_are_skipped",
		 {{"o.exp", "H first\r\nX 1234 5678\r\nH second\r\ne 0000 9999\r\nT  4 0000 0200\r\n"}}, {"o"},
		 heading("first") + " 4|" + marked(2) + "    2    0    0\r\n" + totals("    2    0    0"), 0},
		{"fields_read_their_leading_number",
		 {{"f.exp", "H\r\n" + test_line(" 12 ", "+034") + test_line("-120", "ab  ") + test_line("0000", "12a3")}}, {"f"},
		 heading("") + " 1|" + marked(0) + "    0    0    0\r\n" +
			 one_second_row +
			 " 1|" + marked(0) + "    0    0    0\r\n" + totals("    2    0    0"), 0},
		{"exact_totals_past_32_bits", {}, {"big"}, "", 0, build_many_tests},
		{"numbers_as_wide_as_a_power_of_ten", {}, {"p"}, "", 0, build_powers_of_ten},
		{"negative_total_as_wide_as_its_column", {}, {"m"}, "", 0, build_minus_1000},
		{"numbers_starting_with_nine", {}, {"n"}, "", 0, build_numbers_starting_with_nine},

		// Name completion and the command line.
		{"name_with_extension_given", {{"run3.exp", run3}}, {"run3.exp"}, run3_report, 0},
		{"empty_argument_reads_dot_exp", {{".exp", run3}}, {""}, run3_report, 0},
		{"further_arguments_ignored", {{"run3.exp", run3}}, {"run3", "other", "-x"}, run3_report, 0},
		{"no_argument", {{"run3.exp", run3}}, {}, "", 1},
		{"other_three_letter_extension_kept", {{"run7.dat", run3}}, {"run7.dat"}, run3_report, 0},
		{"two_letter_extension_gets_exp", {{"run7.ab", run3}}, {"run7.ab"}, "", 255},
		{"two_letter_extension_opens_exp", {{"run7.ab.exp", run3}}, {"run7.ab"}, run3_report, 0},
		{"short_name_gets_exp", {{"s.x.exp", run3}, {"s.x", "T  1 0000 0100\r\n"}}, {"s.x"}, run3_report, 0},
		{"single_letter_name", {{"a.exp", run3}}, {"a"}, run3_report, 0},
		{"extension_case_not_compared", {{"run3.EXP", run3}}, {"run3.EXP"}, run3_report, 0},
		{"long_name", {{long_name + ".exp", run3}}, {long_name}, run3_report, 0},
		{"long_name_with_extension", {{long_name + ".dat", run3}}, {long_name + ".dat"}, run3_report, 0},
		{"name_that_is_only_an_extension", {{".dat", run3}}, {".dat"}, run3_report, 0},
		{"tab_between_arguments", {{"run3.exp", run3}}, {"run3\tother"}, run3_report, 0, tab_parts_arguments_on_dos},
		{"read_only_log", {{"run3.exp", run3}}, {"run3"}, run3_report, 0, read_only},
		{"name_in_another_script", {{"\xe6\xb5\x8b\xe8\xaf\x95.exp", run3}}, {"\xe6\xb5\x8b\xe8\xaf\x95"}, run3_report, 0},

		// Only the file's own name decides on the extension, not a folder's.
		{"dot_in_folder_name_not_an_extension", {{"ab.c/", ""}, {"ab.c/d.exp", run3}}, {"ab.c/d"}, run3_report, 0},
		{"numbered_folder_then_short_name", {{"logs.1/", ""}, {"logs.1/r.exp", run3}}, {"logs.1/r"}, run3_report, 0},
		{"parent_folder_then_short_name", {{"sub/", ""}, {"a.exp", run3}}, {"sub/../a"}, run3_report, 0},
		{"folder_then_extension_kept", {{"d/", ""}, {"d/run7.dat", run3}}, {"d/run7.dat"}, run3_report, 0},
		{"backslash_ends_a_folder_on_dos_and_windows", {{"ab.c/", ""}, {"ab.c/d.exp", run3}}, {"ab.c\\d"}, run3_report, 0,
		 backslash_is_a_name_on_linux},
		{"folder_then_two_letter_extension", {{"d/", ""}, {"d/run7.ab.exp", run3}}, {"d/run7.ab"}, run3_report, 0},
		// Own names of four characters or fewer beside a dot: the file with
		// and the file without ".exp" both exist, so that a rule that looks
		// a character too far to either side opens the other one.
		{"dot_folder_then_short_name", {{"ab", first_record_a_test}, {"ab.exp", run3}}, {"./ab"}, run3_report, 0},
		{"folder_ending_in_a_dot_then_short_name", {{"a./", ""}, {"a./bc", first_record_a_test}, {"a./bc.exp", run3}}, {"a./bc"},
		 run3_report, 0},
		{"folder_then_dot_and_three", {{"d/", ""}, {"d/.abc", run3}, {"d/.abc.exp", first_record_a_test}}, {"d/.abc"},
		 run3_report, 0},
		{"dot_backslash_then_short_name", {{"ab", first_record_a_test}, {"ab.exp", run3}}, {".\\ab"}, run3_report, 0,
		 dot_backslash_is_a_name_on_linux},

		// A log that cannot be reported on.
		{"log_missing", {}, {"run3"}, "", 255},
		{"log_empty", {{"e.exp", ""}}, {"e"}, "", 255},
		{"first_line_empty", {{"e.exp", "\r\nH late\r\n"}}, {"e"}, "", 255},
		{"first_record_a_test", {{"t.exp", first_record_a_test}}, {"t"}, "", 255},
		{"first_record_lower_case_header", {{"h.exp", "h text\r\n"}}, {"h"}, "", 255},
		{"log_is_a_directory", {{"d.exp/", ""}}, {"d"}, "", 255},
		{"ctrl_z_before_header", {{"z.exp", "\x1aH text\r\n"}}, {"z"}, "", 255},

		// DOS text conventions.
		{"line_feeds_alone", {{"run3.exp", "H Run 3\nE 0120 0250\nE 0400 0410\nT  1 0000 1234\nT  2 1300 8000\n"}}, {"run3"}, run3_report, 0},
		{"carriage_returns_dropped_anywhere",
		 {{"run3.exp", "\rH Run\r 3\r\r\nE 01\r20 0250\r\nE 0400 0410\nT  1 0000 1234\r\r\r\nT  2 1300 8000\r"}}, {"run3"}, run3_report, 0},
		{"last_line_without_line_end", {{"run3.exp", run3.substr(0, run3.size() - 2)}}, {"run3"}, run3_report, 0},
		{"ctrl_z_ends_the_log", {{"z.exp", "H\r\nT  1 0000 0100\r\n\x1aT  2 0000 0200\r\n"}}, {"z"},
		 heading("") + one_second_row + totals("    1    0    0"), 0},
		{"ctrl_z_inside_a_line", {{"z.exp", "H\r\nT  1 0000 0100\x1a 0200\r\nT  2 0000 0200\r\n"}}, {"z"},
		 heading("") + one_second_row + totals("    1    0    0"), 0},
		{"ctrl_z_inside_a_line_before_more_blocks", {}, {"z"},
		 heading("") + one_second_row + " 2|" + marked(0) + "    0    0    0\r\n" + totals("    1    0    0"), 0,
		 build_ctrl_z_before_more_blocks},
		{"empty_line_ends_the_log", {{"e.exp", "H\r\nT  1 0000 0100\r\n\r\nT  2 0000 0200\r\n"}}, {"e"},
		 heading("") + one_second_row + totals("    1    0    0"), 0},
		{"line_of_carriage_returns_ends_the_log", {{"e.exp", "H\r\nT  1 0000 0100\r\n\r\r\r\nT  2 0000 0200\r\n"}}, {"e"},
		 heading("") + one_second_row + totals("    1    0    0"), 0},
		{"long_line_goes_on_as_a_record", {{"l.exp", "H " + std::string(77, 'x') + "T  5 0\r\n"}}, {"l"},
		 heading(std::string(77, 'x')) + " 5|" + marked(0) + "    0    0    0\r\n" + totals("    0    0    0"), 0},

		// A line that fills the reader's buffer exactly keeps its line end.
		{"line_of_79_then_line_feed", {{"f.exp", header79 + "\nT  1 0000 0100\n"}}, {"f"},
		 heading(std::string(77, 'x')) + one_second_row + totals("    1    0    0"), 0},
		{"line_of_79_then_carriage_returns", {{"f.exp", header79 + "\r\r\nT  1 0000 0100\r\n"}}, {"f"},
		 heading(std::string(77, 'x')) + one_second_row + totals("    1    0    0"), 0},
		{"line_of_158_then_line_end", {{"f.exp", header79 + "X" + std::string(78, 'y') + "\r\nT  1 0000 0100\r\n"}}, {"f"},
		 heading(std::string(77, 'x')) + one_second_row + totals("    1    0    0"), 0},

		// A long line with carriage returns in it is cut after its 79th
		// character, CRs not counted, and the rest is the next record.
		{"long_header_with_early_cr", {{"c.exp", "H ab\r" + std::string(100, 'x') + "\r\nT  1 0000 0100\r\n"}}, {"c"},
		 heading("ab" + std::string(75, 'x')) + one_second_row + totals("    1    0    0"), 0},
		{"long_header_with_early_cr_goes_on_as_a_test", {{"c.exp", "H ab\r" + std::string(75, 'x') + "T  2 0000 0200\r\n"}}, {"c"},
		 heading("ab" + std::string(75, 'x')) + " 2|" + marked(2) + "    2    0    0\r\n" + totals("    2    0    0"), 0},
		{"cr_at_the_cut_then_a_test", {{"c.exp", header79 + "\rT  3 0000 0300\r\n"}}, {"c"},
		 heading(std::string(77, 'x')) + " 3|" + marked(3) + "    3    0    0\r\n" + totals("    3    0    0"), 0},

		// A field past the end of a short line holds nothing, not what the
		// longer line before it left in the buffer. That line ends in " x",
		// so that it is read into the buffer, not decoded in place.
		{"short_test_line_reads_no_stale_bytes", {{"s.exp", "H\r\nT  1 0000 5000 x\r\nT  2 1000\r\n"}}, {"s"},
		 heading("") + " 1|" + marked(50) + "   50    0    0\r\n" +
			 " 2|" + marker + sp(69) + "   -9    0    0\r\n" + totals("   40    0    0"), 0},
		{"short_error_line_reads_no_stale_bytes", {{"s.exp", "H\r\nE 0000 0900 x\r\nE 02\r\nT  1 0000 0100\r\n"}}, {"s"},
		 heading("") + " 1|" + marked(1) + "    1    2    9\r\n" + totals("    1    2    9"), 0},
		{"field_cut_by_line_end", {{"s.exp", "H\r\nT  1 0000 9999\r\nT  2 0000 12\r\n"}}, {"s"},
		 heading("") + " 1|" + starred + "  100    0    0\r\n" +
			 " 2|" + marked(0) + "    0    0    0\r\n" + totals("  100    0    0"), 0},
	};
}
// clang-format on

// What DOS cannot express, and why: these cases are skipped there by name.
const char *not_on_dos(const std::string &name)
{
	static const std::vector<std::pair<std::string, const char *>> skipped = {
		{"long_name", "a DOS file name has at most 8 characters and a 3-character extension"},
		{"long_name_with_extension", "a DOS file name has at most 8 characters and a 3-character extension"},
		{"name_in_another_script", "a DOS file name holds no characters outside its code page"},
		{"two_letter_extension_gets_exp", "a DOS file name has one dot"},
		{"two_letter_extension_opens_exp", "a DOS file name has one dot"},
		{"short_name_gets_exp", "a DOS file name has one dot"},
		{"folder_then_two_letter_extension", "a DOS file name has one dot"},
		{"name_that_is_only_an_extension", "a DOS file name has a name before its dot"},
		{"empty_argument_reads_dot_exp", "a DOS command tail cannot hold an empty argument"},
		{"folder_then_dot_and_three", "a DOS file name has a name before its dot"},
		{"folder_ending_in_a_dot_then_short_name", "a DOS folder's name does not end in a dot"},
		{"reader_of_pipe_gone", "a DOS pipe is a file, whose reader never goes"},
		{"small_report_to_full_device", "DOS has no /dev/full"},
		{"large_report_to_full_device", "DOS has no /dev/full"},
		{"missing_log_to_full_device", "DOS has no /dev/full"},
		{"report_to_closed_output", "DOSBox gives a program no way to start with its output closed"},
		{"no_argument_to_closed_output", "DOSBox gives a program no way to start with its output closed"},
	};
	for (const auto &[case_name, reason] : skipped)
		if (case_name == name)
			return reason;
	return nullptr;
}

// What Windows cannot express: it drops the dots that end a name, so no
// name on the way to a file can end in one.
const char *not_on_windows(const std::string &name)
{
	return name == "folder_ending_in_a_dot_then_short_name" ? "Windows drops the dot that ends a folder's name"
								: nullptr;
}

class Report : public testing::TestWithParam<Case> {};

TEST_P(Report, PrintsExactBytesAndStatus)
{
	Case c = GetParam();
	if (under_dosbox() && not_on_dos(c.name) != nullptr)
		GTEST_SKIP() << not_on_dos(c.name);
	if (under_launcher() && !under_dosbox() && not_on_windows(c.name) != nullptr)
		GTEST_SKIP() << not_on_windows(c.name);
	if (c.build != nullptr)
		c.build(c);
	Outcome run = run_program(c.files, c.args, Output::pipe, c.folder);
	ASSERT_NE(run.status, 126) << "the log's folder could not be made read-only";
	EXPECT_EQ(run.status, c.status);
	EXPECT_TRUE(run.out == c.out) << "report differs; got " << run.out.size() << " bytes, want " << c.out.size()
				      << "\n--- got\n"
				      << run.out.substr(0, 2000) << "\n--- want\n"
				      << c.out.substr(0, 2000);
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, testing::ValuesIn(cases()), case_name<Case>);

// A report that cannot be written ends with 255, still without a message.
struct OutputCase {
	const char *name;
	Output output;
	std::vector<std::string> args;
	int status;
	// The large log is written only for the case that reads it.
	bool large = false;
	// The signal that ends the program instead on Linux, where it does not
	// run under a launcher; 0 for none.
	int linux_signal = 0;
};

void PrintTo(const OutputCase &c, std::ostream *os)
{
	*os << c.name;
}

class ReportOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(ReportOutput, FailureShowsInStatus)
{
	const OutputCase &c = GetParam();
	if (under_dosbox() && not_on_dos(c.name) != nullptr)
		GTEST_SKIP() << not_on_dos(c.name);
	Files files = {{"run3.exp", run3}};
	if (c.large)
		files.emplace_back("big.exp", many_tests_log());
	Outcome run = run_program(files, c.args, c.output);
	if (c.linux_signal != 0 && !under_launcher()) {
		EXPECT_EQ(run.signal, c.linux_signal);
	} else {
		EXPECT_EQ(run.status, c.status);
	}
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
	Cases, ReportOutput,
	testing::Values(OutputCase{"small_report_to_full_device", Output::dev_full, {"run3"}, 255},
			OutputCase{"large_report_to_full_device", Output::dev_full, {"big"}, 255, true},
			OutputCase{"report_to_closed_output", Output::closed, {"run3"}, 255},
			OutputCase{"no_argument_to_closed_output", Output::closed, {}, 1},
			OutputCase{"missing_log_to_full_device", Output::dev_full, {"none"}, 255},
			// As cat is on Unix; where there are no signals the write fails.
			OutputCase{"reader_of_pipe_gone", Output::pipe_without_reader, {"run3"}, 255, false, SIGPIPE}),
	case_name<OutputCase>);

// The report goes out in blocks of output_block_size bytes, on DOS of
// msdos_block_size. The last row ends, CR LF, at each offset from 40 bytes
// before a block's end to 37 after it, as the header text grows by a
// character at a time: the line end must neither be cut from its room nor
// run past the block. A test number of -1 keeps the rows from being laid
// down whole, so that each row's line end is printed as a piece of its own.
struct BufferEndCase {
	int header_length;
};

// The size of the blocks that the program under test writes.
int program_block_size()
{
	return static_cast<int>(under_dosbox() ? msdos_block_size : output_block_size);
}

// Every row is 81 bytes, and the heading 212 bytes and the header text. A
// header of 39, half the lengths tried, puts the last row's CR on the
// block's last byte.
int rows_before_block_end()
{
	return (program_block_size() - 1 - 79 - 212 - 39) / 81;
}

// Where the last row's CR falls, counted from the block's end.
int line_end_offset(const BufferEndCase &c)
{
	return 212 + c.header_length + 81 * rows_before_block_end() + 79 - program_block_size();
}

void PrintTo(const BufferEndCase &c, std::ostream *os)
{
	*os << "header of " << c.header_length << ", the last row's CR at " << line_end_offset(c)
	    << " from the block's end";
}

std::string buffer_end_name(const testing::TestParamInfo<BufferEndCase> &param_info)
{
	int offset = line_end_offset(param_info.param);
	return "line_end_at_" + std::string(offset < 0 ? "minus_" : "") + std::to_string(offset < 0 ? -offset : offset);
}

class ReportBufferEnd : public testing::TestWithParam<BufferEndCase> {};

TEST_P(ReportBufferEnd, LineEndFitsAtTheBlocksEnd)
{
	std::string header(static_cast<size_t>(GetParam().header_length), 'h');
	std::string log = "H " + header + "\r\n";
	std::string report = heading(header);
	for (int i = 0; i <= rows_before_block_end(); i++) {
		log += "T -1 0000 0100\r\n";
		report += "-1|" + marked(1) + "    1    0    0\r\n";
	}
	// Each row is a second; a block of many rows makes a total wider than
	// its four columns, which widens the field.
	std::string seconds = std::to_string(rows_before_block_end() + 1);
	report += totals(" " + sp(std::max(0, 4 - static_cast<int>(seconds.size()))) + seconds + "    0    0");
	Outcome run = run_program({{"b.exp", log}}, {"b"});
	EXPECT_EQ(run.status, 0);
	EXPECT_TRUE(run.out == report) << "report differs; got " << run.out.size() << " bytes, want " << report.size();
}

std::vector<BufferEndCase> buffer_end_cases()
{
	std::vector<BufferEndCase> cases;
	for (int length = 0; length <= 77; length++)
		cases.push_back({length});
	return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportBufferEnd, testing::ValuesIn(buffer_end_cases()), buffer_end_name);

} // namespace
