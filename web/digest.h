// A digest of the report as the program writes it, which the page keeps
// with the report it shows: a report made again to be saved is that
// report only where its digest is the same. It is of the bytes alone,
// however the program cut them into blocks.
#ifndef TOLVANER_WEB_DIGEST_H
#define TOLVANER_WEB_DIGEST_H

#include <cstddef>
#include <cstdint>

// Begins a digest anew; a run's module starts with one begun.
void start_digest();

// Takes the report's next size bytes into the digest.
void digest_bytes(const void *bytes, size_t size);

// The digest of every byte taken so far.
uint64_t digest_so_far();

#endif
