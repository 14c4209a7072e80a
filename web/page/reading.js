// How the worker hands a log's bytes to the program: from the file, a
// slice at a time, either as a stream into one buffer, where the program
// can wait for a read, or with FileReaderSync; or from bytes that the page
// read, where the browser lets no worker read the file.

// How much of the file is read as one slice, and handed on to the program
// a block at a time.
const read_ahead = 1 << 23;
// The one buffer that a stream is read into.
const stream_buffer_size = 1 << 20;

/**
 * @typedef {object} Reading
 * @property {number} size the log's size, in bytes
 * @property {number} position how many bytes the program has been given
 * @property {boolean} refused whether the read failed before any byte: the page may still read the file
 * @property {boolean} shorter whether the file ended before the size it had when it was chosen: it has changed since
 * @property {(count: number) => number} taken counts count bytes given, and gives count
 * @property {(error: unknown) => never} failed marks the read as failed, and throws error again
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
		refused: false,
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
		failed(error) {
			state.refused = state.position === 0;
			throw error;
		},
		ended_early() {
			state.shorter = true;
			return state.failed(new Error('the file ended before its size'));
		},
	};
	return state;
}

/**
 * Reads from bytes in memory, which the page read of the file; fewer than
 * the file had when it was chosen are a file that has changed since.
 * @param {Reading} state
 * @param {Uint8Array} bytes
 */
export function read_from_bytes(state, bytes) {
	/** @param {Uint8Array} into */
	return (into) => {
		if (state.position >= bytes.length && state.position < state.size) state.ended_early();
		const count = Math.min(into.length, bytes.length - state.position);
		into.set(bytes.subarray(state.position, state.position + count));
		return state.taken(count);
	};
}

/**
 * Reads file a slice at a time, each slice read whole by read_slice
 * (FileReaderSync's readAsArrayBuffer), a new buffer each time.
 * @param {Reading} state
 * @param {Blob} file
 * @param {(slice: Blob) => ArrayBuffer} read_slice
 */
export function read_from_slices(state, file, read_slice) {
	let slice = new Uint8Array(0);
	let slice_start = 0;
	/** @param {Uint8Array} into */
	return (into) => {
		if (state.position >= slice_start + slice.length) {
			const end = Math.min(state.position + read_ahead, state.size);
			if (end <= state.position) return 0;
			try {
				slice = new Uint8Array(read_slice(file.slice(state.position, end)));
			} catch (error) {
				state.failed(error);
			}
			slice_start = state.position;
			if (slice.length === 0) state.ended_early();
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
 * opened against the file as it was chosen, so a file changed since then
 * fails to read.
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
			stream_end = Math.min(state.position + read_ahead, state.size);
			if (stream_end <= state.position) return 0;
			stream = file.slice(state.position, stream_end).stream().getReader({ mode: 'byob' });
		}
		/** @type {Uint8Array | undefined} */
		let part;
		try {
			const got = await /** @type {ReadableStreamBYOBReader} */ (stream).read(
				new Uint8Array(buffer, 0, Math.min(into.length, buffer.byteLength)),
			);
			part = got.value;
			if (got.done) part = undefined;
		} catch (error) {
			state.failed(error);
		}
		if (part === undefined) return state.ended_early();
		// The stream hands back the buffer it read into, for the next read.
		buffer = /** @type {ArrayBuffer} */ (part.buffer);
		into.set(part);
		return state.taken(part.length);
	};
}
