// How the worker writes a report to a file that the user chose, as the
// program makes it: a block at a time into a stream that the page pipes
// to the file, so that neither holds the report.
import { save_block_size } from '../shared/limits.js';

/**
 * @typedef {object} SaveStream
 * @property {(bytes: Uint8Array) => void} write takes a block of the report, which holds only until it returns
 * @property {() => Promise<void>} ready settles once the stream can take more, so that the program waits for the file
 * @property {(keep: boolean) => Promise<void>} finish ends the file where keep is true; else leaves it to the page, which has it left as it was
 */

/**
 * A report's bytes into writable. Where the stream fails, the page that
 * pipes it hears why and stops the worker; here the bytes are let go.
 * @param {WritableStream<Uint8Array>} writable
 * @returns {SaveStream}
 */
export function save_stream(writable) {
	const writer = writable.getWriter();
	let block = new Uint8Array(save_block_size);
	let used = 0;
	const ignore = () => {};
	writer.closed.catch(ignore);
	const flush = () => {
		writer.write(block.subarray(0, used)).catch(ignore);
		block = new Uint8Array(save_block_size);
		used = 0;
	};
	return {
		write(bytes) {
			for (let from = 0; from < bytes.length;) {
				const part = Math.min(bytes.length - from, block.length - used);
				block.set(bytes.subarray(from, from + part), used);
				used += part;
				from += part;
				if (used === block.length) flush();
			}
		},
		ready: () => writer.ready.catch(ignore),
		async finish(keep) {
			if (!keep) return;
			if (used > 0) flush();
			await writer.close().catch(ignore);
		},
	};
}

/**
 * read, held to what the chosen file has taken: the program reads on only
 * once the stream can take more, so that a Save holds a few blocks of the
 * report, not all that a fast log makes while a slow file takes it.
 * @param {SaveStream} saving
 * @param {(into: Uint8Array) => Promise<number>} read
 * @returns {(into: Uint8Array) => Promise<number>}
 */
export const read_as_file_takes = (saving, read) => async (into) => {
	await saving.ready();
	return read(into);
};
