// Pieces of the expected bytes shared by the test files, and the name of a
// table's case.
#ifndef TOLVANER_REPORT_TEXT_H
#define TOLVANER_REPORT_TEXT_H

#include <gtest/gtest.h>

#include <string>

// Names each case of a table by its name field.
template <typename T> std::string case_name(const testing::TestParamInfo<T> &param_info)
{
	return param_info.param.name;
}

inline std::string sp(int count)
{
	return std::string(static_cast<size_t>(count), ' ');
}

// The byte that marks a test's time on the chart (Ñ in code page 437).
constexpr char marker[] = "\xa5";

// A chart with the marker at position seconds, 0 to 59.
inline std::string marked(int seconds)
{
	return sp(seconds) + marker + sp(60 - seconds);
}

// The chart of a test of 60 seconds or more.
inline const std::string starred = sp(60) + "*";

// The row of test 1 that lasted one second, with no errors.
inline const std::string one_second_row = " 1|" + marked(1) + "    1    0    0\r\n";

#endif
