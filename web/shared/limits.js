// The sizes and the waits of a run, which the page and the worker agree
// on; each that follows from another is written as that one.

// A log is read, a report gathered and a Save written in blocks of 4 MiB:
// few enough calls that each costs nothing beside its bytes, and a few of
// them held at once are little memory.
export const block_size = 1 << 22;

// How much of a log's file is one slice; the worker asks for the next ones
// as the program starts on one, so that a run holds that many at once.
// Four reads under way at once keep up with the program in Chromium, whose
// reads of a file are each slower than the program's work on a slice;
// two had left the program waiting for a fifth of its run.
export const slice_size = block_size;
export const slices_ahead = 4;
export const slices_held = 1 + slices_ahead;

// The bytes a report is gathered in before they are kept as a blob, and
// those the worker writes into a chosen file at once.
export const gather_size = block_size;
export const save_block_size = block_size;

// A report up to this size is kept to save; a larger one is made again
// when it is saved, so that the page never holds it all.
export const keep_limit = 4 * gather_size;

// As many lines of a report as the page shows and prints; a longer report
// is whole in the saved file.
export const shown_lines = 20000;

// How long the program waits for a slice before it says that the browser
// does not give it the log, in milliseconds: two minutes for a slice is
// 35 KB/s, slower than any disk or network share that still works.
export const slice_wait = 120000;

// How long a write of a block into a chosen file may take before the file
// is said not to take it: as long as a slice may.
export const write_wait = slice_wait;

// How long a slice's stream has to give it before it is read whole
// instead: 200 KB/s, the slowest network share's pace.
export const stream_patience = slice_wait / 6;
