// What the page and a worker say to each other: the page asks for one
// run of the program on one log, and the worker asks for the log's
// slices, which the page reads, says its progress now and then and, once,
// how the run ended; and what makes a report made again the one shown.
import { shown_lines, slice_wait } from './limits.js';

/**
 * A run that the page asks for: the module, and the name and size of the
 * chosen log, whose slices the page reads; how many lines to show, and
 * how large a report to keep; and, for a Save, the stream to write the
 * report to and the report it must be, the one shown, else the file is
 * left as it was.
 * @typedef {object} RunRequest
 * @property {Uint8Array<ArrayBuffer>} module_bytes
 * @property {string} name the log's name, which the program opens it by
 * @property {number} size the file's size when it was chosen, which WebKit's File gives anew each time
 * @property {number} shown_lines
 * @property {number} keep_limit
 * @property {number} slice_wait how long the program waits for a slice of the log, in milliseconds
 * @property {WritableStream<Uint8Array>} [save_to]
 * @property {Expected} [expected]
 */

/**
 * The run of the program on a chosen log, keeping a report of at most
 * limit bytes. The log is read at the size it had when it was chosen, not
 * the one its File gives when its turn comes, so that a log changed in
 * between is read as it was chosen, or said to be shorter.
 * @param {{ file: { name: string }, size: number }} chosen
 * @param {Uint8Array<ArrayBuffer>} module_bytes
 * @param {number} limit
 * @returns {RunRequest}
 */
export const run_request = (chosen, module_bytes, limit) => ({
	module_bytes,
	name: chosen.file.name,
	size: chosen.size,
	shown_lines,
	keep_limit: limit,
	slice_wait,
});

/**
 * A slice of the log that the worker asks the page to read: its number,
 * and where it starts and ends.
 * @typedef {{ id: number, start: number, end: number }} SliceWanted
 */

/**
 * What the page sends a worker: the run, then each slice it asked for,
 * its first length bytes of bytes, or the name of the error that its read
 * failed with.
 * @typedef {RunRequest | { slice_of: number, bytes?: ArrayBuffer, length?: number, error?: string }} ToWorker
 */

/**
 * What a report made again must be to be the one shown.
 * @typedef {object} Expected
 * @property {number} status
 * @property {number} report_bytes
 * @property {number} lines
 * @property {string} digest the digest of the log's bytes as the program read them, as the module made it
 */

/**
 * How a run ended.
 * @typedef {object} Result
 * @property {number} status the program's exit status
 * @property {boolean} read_failed whether a read of the log failed
 * @property {boolean} [shorter] whether the file ended before the size it had when it was chosen: it has changed since
 * @property {boolean} [stalled] whether the browser gave no slice of the log for as long as the program waits for one
 * @property {number} size the log's size, in bytes
 * @property {number} bytes_taken how many of them the program took before it stopped
 * @property {Blob | null} report the report's bytes, or null for one too large to keep
 * @property {number} report_bytes the report's size
 * @property {string} text its first lines as they print
 * @property {number} lines its count of lines
 * @property {string} last_line its last line as it prints
 * @property {string} digest the digest of the log's bytes as the program read them
 */

/**
 * What a worker sends: how far it has read, a slice of the log that it
 * wants, the buffer of a slice that the program has done with, for the
 * page to read another into, or how its run ended.
 * @typedef {{ done: false, progress: number }
 *   | { done: false, slice: SliceWanted }
 *   | { done: false, spare: ArrayBuffer }
 *   | (Result & { done: true })} FromWorker
 */

/**
 * Whether a report made again is the one shown: the one rule that the
 * worker, which closes a chosen file only on such a report, and a
 * report's life, which saves only such a report, both follow. The
 * program makes the same report of the same bytes, but the digest is of
 * the bytes it read alone: a read that failed after the last of them
 * leaves the digest as it was and changes the status and the report, so
 * each is compared.
 * @param {Expected} shown
 * @param {Expected} made
 */
export const same_report = (shown, made) =>
	made.status === shown.status &&
	made.report_bytes === shown.report_bytes &&
	made.lines === shown.lines &&
	made.digest === shown.digest;
