// The string functions that the program and the compiler call, for the
// builds that have no C library: plain loops, which a build for a small
// machine keeps small.
#include <cstring>

extern "C" {

void *memcpy(void *to, const void *from, size_t count)
{
	char *t = static_cast<char *>(to);
	const char *f = static_cast<const char *>(from);
	while (count-- > 0)
		*t++ = *f++;
	return to;
}

void *memset(void *to, int byte, size_t count)
{
	char *t = static_cast<char *>(to);
	while (count-- > 0)
		*t++ = static_cast<char>(byte);
	return to;
}

size_t strlen(const char *text)
{
	const char *end = text;
	while (*end != '\0')
		end++;
	return static_cast<size_t>(end - text);
}
}
