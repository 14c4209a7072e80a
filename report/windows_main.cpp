// The program's start on Windows: its arguments arrive as UTF-16, and the
// log name is handed on in UTF-8, as other systems hand it over, so that the
// name's rule sees the same characters everywhere.
#include <windows.h>

#include <cstdlib>

#include "platform.h"
#include "report.h"

// The name in the other encoding, in memory of its own; nullptr when it
// cannot be converted.
static char *to_utf8(const wchar_t *wide)
{
	int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
	if (size <= 0)
		return nullptr;
	char *utf8 = static_cast<char *>(malloc(static_cast<size_t>(size)));
	if (utf8 != nullptr && WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, size, nullptr, nullptr) != size) {
		free(utf8);
		utf8 = nullptr;
	}
	return utf8;
}

static wchar_t *to_utf16(const char *utf8)
{
	int count = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
	if (count <= 0)
		return nullptr;
	wchar_t *wide = static_cast<wchar_t *>(malloc(static_cast<size_t>(count) * sizeof(wchar_t)));
	if (wide != nullptr && MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, count) != count) {
		free(wide);
		wide = nullptr;
	}
	return wide;
}

FILE *open_log(const char *utf8_name)
{
	wchar_t *name = to_utf16(utf8_name);
	if (name == nullptr)
		return nullptr;
	FILE *log = _wfopen(name, L"rb");
	free(name);
	return log;
}

int wmain(int argc, wchar_t *argv[])
{
	if (argc < 2)
		run_report(nullptr);
	char *utf8_argument = to_utf8(argv[1]);
	// A name that cannot be converted names no log that can be opened.
	if (utf8_argument == nullptr)
		return 255;
	run_report(utf8_argument);
}
