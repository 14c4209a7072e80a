// The slices of a log that the page reads for its worker, and the buffers
// they are read into: the page reads each slice, in every engine, since
// WebKit's worker may not read a file of a page opened from the disk, and
// while the worker's program takes one slice, the page reads the next.
import { error_name } from './messages.js';
import { streams_into_buffers } from './probes.js';
import { within } from '../shared/within.js';
import { slices_held, stream_patience } from '../shared/limits.js';

/** @typedef {import('../shared/protocol.js').SliceWanted} SliceWanted */

// The buffers that workers have given back, for the next slices of any
// log: the slices a run holds, and one more, that a worker has not yet
// given back when the page reads the next, so that one log after another
// reads into the same few, while logs wait for their turn.
/** @type {ArrayBuffer[]} */
const spare = [];
const most_spare = slices_held + 1;

// Once no log waits, the buffers kept for the next one go back to the
// engine.
export function let_spares_go() {
	spare.length = 0;
}

/**
 * Keeps a buffer given back for the next slice, where the page reads
 * into such buffers and has too few; else the engine has its memory back
 * at once, where WebKit would wait for its garbage collector (the bench's
 * peak memory on the 200 MB log shows the difference).
 * @param {ArrayBuffer} buffer
 */
export function keep_spare(buffer) {
	if (streams_into_buffers && spare.length < most_spare) spare.push(buffer);
	else /** @type {ArrayBuffer & { transfer?: (length: number) => ArrayBuffer }} */ (buffer).transfer?.(0);
}

/**
 * The bytes of part, read as a stream into buffer where the browser can,
 * so that the same few buffers go back and forth between the page and
 * the worker and a log makes no garbage; elsewhere into a new one. A
 * stream that has not given the whole part within stream_patience is let
 * be, and the part read whole instead: Chromium's read of a slice's
 * stream into a buffer could wait for ever among runs and Saves made
 * again (docs/web.md).
 * @param {Blob} part
 * @param {ArrayBuffer | undefined} buffer one that holds at least part.size bytes
 * @returns {Promise<Uint8Array<ArrayBuffer>>}
 */
async function bytes_of(part, buffer) {
	if (streams_into_buffers)
		try {
			return await within(streamed(part, buffer), stream_patience);
		} catch (error) {
			if (error_name(error) !== 'TimeoutError') throw error;
		}
	return new Uint8Array(await part.arrayBuffer());
}

/**
 * The bytes of part, read as a stream into buffer, or a new one.
 * @param {Blob} part
 * @param {ArrayBuffer | undefined} buffer
 * @returns {Promise<Uint8Array<ArrayBuffer>>}
 */
async function streamed(part, buffer) {
	let into = buffer !== undefined && buffer.byteLength >= part.size ? buffer : new ArrayBuffer(part.size);
	const reader = part.stream().getReader({ mode: 'byob' });
	let filled = 0;
	while (filled < part.size) {
		const { done, value } = await reader.read(new Uint8Array(into, filled, into.byteLength - filled));
		// The read took the buffer, and gives it back in value, even at the
		// end of a file that is now shorter than it was.
		if (value !== undefined) into = /** @type {ArrayBuffer} */ (value.buffer);
		if (done || value === undefined) break;
		filled += value.length;
	}
	reader.releaseLock();
	return new Uint8Array(into, 0, filled);
}

/**
 * Reads the slice of file that worker wants, into a buffer that it gave
 * back where there is one, and hands it over.
 * @param {File} file
 * @param {Worker} worker
 * @param {SliceWanted} wanted
 */
export async function read_slice(file, worker, wanted) {
	let bytes;
	try {
		bytes = await bytes_of(file.slice(wanted.start, wanted.end), spare.pop());
	} catch (error) {
		worker.postMessage({ slice_of: wanted.id, error: error_name(error) });
		return;
	}
	worker.postMessage({ slice_of: wanted.id, bytes: bytes.buffer, length: bytes.length }, [bytes.buffer]);
}
