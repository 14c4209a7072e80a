// Loaded into the built program with LD_PRELOAD, makes its log fail to
// read part way, as a disk that goes bad does: fread hands out the first
// TOLVANER_FAIL_AFTER bytes of any stream but standard input, and then
// fails, with ferror saying so. The program reads only through these two.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE *failed_stream;
size_t handed_out;

size_t limit()
{
	const char *text = getenv("TOLVANER_FAIL_AFTER");
	return text == nullptr ? static_cast<size_t>(-1) : strtoul(text, nullptr, 10);
}

} // namespace

extern "C" size_t fread(void *buffer, size_t size, size_t count, FILE *stream)
{
	using Fread = size_t (*)(void *, size_t, size_t, FILE *);
	static Fread real = reinterpret_cast<Fread>(dlsym(RTLD_NEXT, "fread"));
	if (stream == stdin || size != 1)
		return real(buffer, size, count, stream);
	size_t left = limit() - handed_out;
	if (left == 0) {
		failed_stream = stream;
		return 0;
	}
	size_t got = real(buffer, 1, count < left ? count : left, stream);
	handed_out += got;
	return got;
}

extern "C" int ferror(FILE *stream)
{
	using Ferror = int (*)(FILE *);
	static Ferror real = reinterpret_cast<Ferror>(dlsym(RTLD_NEXT, "ferror"));
	return stream == failed_stream ? 1 : real(stream);
}
