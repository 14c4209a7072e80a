// How the worker hands a log's bytes to the program: a slice of the file
// at a time, each a promise of its bytes, which the page reads for it.
// The next slices_ahead slices are asked for as the program starts on
// one, so that they are there by the time the program wants them: a
// browser reads a few slices at once faster than one after the other. No
// more than slices_held are held, and a slice the program is done with is
// given back.

import { within } from '../shared/within.js';
import { slice_size, slices_ahead, slice_wait } from '../shared/limits.js';

/**
 * @typedef {object} Reading
 * @property {number} size the log's size, in bytes
 * @property {number} position how many bytes the program has been given
 * @property {boolean} shorter whether the file ended before the size it had when it was chosen: it has changed since
 * @property {boolean} stalled whether the browser gave no slice of it for as long as the program waits for one
 * @property {(count: number) => void} advance counts count more bytes given to the program, and tells how far it has come now and then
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
export function start_reading(size, progress, every = 50) {
	let last_progress = 0;
	/** @type {Reading} */
	const state = {
		size,
		position: 0,
		shorter: false,
		stalled: false,
		advance(count) {
			state.position += count;
			const now = Date.now();
			if (now - last_progress >= every) {
				last_progress = now;
				progress(state.position);
			}
		},
		ended_early() {
			state.shorter = true;
			throw new Error('the file ended before its size');
		},
	};
	return state;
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
 * give_back(bytes) is handed each slice's bytes once the program is done
 * with them. A slice that does not come within wait milliseconds of the
 * program's asking for it fails its read, and marks the reading stalled.
 * @param {Reading} state
 * @param {(start: number, end: number) => Promise<Uint8Array>} read_slice
 * @param {(bytes: Uint8Array) => void} [give_back]
 * @param {number} [size_of_slice]
 * @param {number} [wait]
 */
export function read_from_slices(
	state,
	read_slice,
	give_back = () => {},
	size_of_slice = slice_size,
	wait = slice_wait,
) {
	/** @param {number} start @returns {Slice} */
	const ask = (start) => {
		const end = Math.min(start + size_of_slice, state.size);
		const bytes = read_slice(start, end);
		// A slice asked for ahead may never be wanted: its failure is
		// the failure of a read only if one waits for it.
		bytes.catch(() => {});
		return { start, end, bytes };
	};
	let slice = /** @type {Uint8Array} */ (new Uint8Array(0));
	let slice_start = 0;
	/** @type {Slice[]} */
	const ahead = [];
	let asked_to = 0;
	const ask_ahead = () => {
		while (ahead.length < slices_ahead && asked_to < state.size) {
			const asked = ask(asked_to);
			ahead.push(asked);
			asked_to = asked.end;
		}
	};
	ask_ahead();
	/** @param {Uint8Array} into */
	return async (into) => {
		if (state.position >= slice_start + slice.length) {
			if (state.position >= state.size) return 0;
			const asked = ahead.shift();
			if (asked === undefined || asked.start !== state.position) return state.ended_early();
			if (slice.length > 0) give_back(slice);
			slice = await within(asked.bytes, wait, () => {
				state.stalled = true;
			});
			slice_start = asked.start;
			ask_ahead();
			if (slice.length === 0) return state.ended_early();
		}
		const from = state.position - slice_start;
		const count = Math.min(into.length, slice.length - from);
		into.set(slice.subarray(from, from + count));
		state.advance(count);
		return count;
	};
}
