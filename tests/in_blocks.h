// Hands bytes on in blocks, as the module's reads and writes cut them:
// take(pointer, size) is given blocks of the sizes in cuts, each as much
// of what is left as it holds, then the rest in one block at the end.
#ifndef TOLVANER_TESTS_IN_BLOCKS_H
#define TOLVANER_TESTS_IN_BLOCKS_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

template <typename Take> void in_blocks(const std::string &bytes, const std::vector<size_t> &cuts, Take take)
{
	size_t at = 0;
	for (size_t cut : cuts) {
		size_t part = std::min(cut, bytes.size() - at);
		take(bytes.data() + at, part);
		at += part;
	}
	take(bytes.data() + at, bytes.size() - at);
}

#endif
