// How the worker hands a log's bytes to the program, a slice of the file
// at a time: where it may read the file itself, as a stream into one
// buffer, used again for every read, so that a read makes no garbage;
// where it may not (WebKit's worker, from a page opened from the disk),
// each slice a promise of its bytes, which the page reads for it. The
// next slice is asked for as the program starts on one, so that it is
// there by the time the program wants it, and no more than the two are
// held.

// How much of the file is one slice.
export const slice_size = 1 << 22;
// The one buffer that a stream is read into.
const stream_buffer_size = 1 << 20;

/**
 * @typedef {object} Reading
 * @property {number} size the log's size, in bytes
 * @property {number} position how many bytes the program has been given
 * @property {boolean} shorter whether the file ended before the size it had when it was chosen: it has changed since
 * @property {(count: number) => number} taken counts count bytes given, and gives count
 * @property {() => never} ended_early marks the file as shorter than it was, and the read as failed
 */

/**
 * The reading of a log of size bytes; progress(position) is told how far
 * it has come, now and then.
 * @param {number} size
 * @param {(position: number) => void} progress
 * @param {number} [every] the least milliseconds between two progress calls
 * @returns {Reading}
 */
export function reading(size, progress, every = 50) {
	let last_progress = 0;
	/** @type {Reading} */
	const state = {
		size,
		position: 0,
		shorter: false,
		taken(count) {
			state.position += count;
			const now = Date.now();
			if (now - last_progress >= every) {
				last_progress = now;
				progress(state.position);
			}
			return count;
		},
		ended_early() {
			state.shorter = true;
			throw new Error('the file ended before its size');
		},
	};
	return state;
}

/**
 * Gives a slice's memory back at once where the engine can, rather than
 * when its garbage is next collected, which a worker that makes little
 * other garbage may put off for a hundred slices and more.
 * @param {Uint8Array} bytes
 */
function let_go(bytes) {
	const buffer = /** @type {ArrayBuffer & { transfer?: (length: number) => ArrayBuffer }} */ (bytes.buffer);
	if (typeof buffer.transfer === 'function' && !(buffer.byteLength === 0)) buffer.transfer(0);
}

/**
 * @typedef {object} Slice
 * @property {number} start where in the file it starts
 * @property {number} end where it ends, as asked for
 * @property {Promise<Uint8Array>} bytes what the file holds there: fewer where the file is shorter now
 */

/**
 * Reads the file a slice at a time, each slice's bytes from
 * read_slice(start, end); gives a promise of each count. A slice that
 * fails fails the read that wants it, and a file that ends before its
 * size is a file that has changed since it was chosen.
 * @param {Reading} state
 * @param {(start: number, end: number) => Promise<Uint8Array>} read_slice
 * @param {number} [size_of_slice]
 */
export function read_from_slices(state, read_slice, size_of_slice = slice_size) {
	/** @param {number} start @returns {Slice | null} */
	const ask = (start) => {
		if (start >= state.size) return null;
		const end = Math.min(start + size_of_slice, state.size);
		const bytes = read_slice(start, end);
		// A slice asked for ahead may never be wanted: its failure is
		// the failure of a read only if one waits for it.
		bytes.catch(() => {});
		return { start, end, bytes };
	};
	let slice = /** @type {Uint8Array} */ (new Uint8Array(0));
	let slice_start = 0;
	let next = ask(0);
	/** @param {Uint8Array} into */
	return async (into) => {
		if (state.position >= slice_start + slice.length) {
			if (state.position >= state.size) return 0;
			if (next === null || next.start !== state.position) return state.ended_early();
			const asked = next;
			let_go(slice);
			slice = await asked.bytes;
			slice_start = asked.start;
			next = ask(asked.end);
			if (slice.length === 0) return state.ended_early();
		}
		const from = state.position - slice_start;
		const count = Math.min(into.length, slice.length - from);
		into.set(slice.subarray(from, from + count));
		return state.taken(count);
	};
}

/**
 * Reads file a slice at a time, each slice as a stream into one buffer,
 * used again for every read; gives a promise of each count. A slice is
 * opened against the file as it was chosen, and a file that ends before
 * its size has changed since.
 * @param {Reading} state
 * @param {Blob} file
 */
export function read_from_stream(state, file) {
	let buffer = new ArrayBuffer(stream_buffer_size);
	/** @type {ReadableStreamBYOBReader | null} */
	let stream = null;
	let stream_end = 0;
	/** @param {Uint8Array} into */
	return async (into) => {
		if (state.position >= stream_end) {
			stream_end = Math.min(state.position + slice_size, state.size);
			if (stream_end <= state.position) return 0;
			stream = file.slice(state.position, stream_end).stream().getReader({ mode: 'byob' });
		}
		const got = await /** @type {ReadableStreamBYOBReader} */ (stream).read(
			new Uint8Array(buffer, 0, Math.min(into.length, buffer.byteLength)),
		);
		if (got.done || got.value === undefined) return state.ended_early();
		// The stream hands back the buffer it read into, for the next read.
		buffer = /** @type {ArrayBuffer} */ (got.value.buffer);
		into.set(got.value);
		return state.taken(got.value.length);
	};
}
