// A digest of the log's bytes as the program reads them, which the page
// keeps with the report it shows: the program makes the same report of
// the same bytes, so a report made again to be saved is that report only
// where the digest of what it read is the same. It is of the bytes
// alone, however the reads cut them into blocks.
#ifndef TOLVANER_WEB_DIGEST_H
#define TOLVANER_WEB_DIGEST_H

#include <cstddef>
#include <cstdint>

// Begins a digest anew; a run's module starts with one begun.
void start_digest();

// Takes the next size bytes into the digest.
void digest_bytes(const void *bytes, size_t size);

// The digest of every byte taken so far.
uint64_t digest_so_far();

#endif
