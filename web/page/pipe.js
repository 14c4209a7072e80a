// The pipe of a report into the file that the user chose to save it in,
// which says how it went as events of the run it was asked for.
import { error_name } from './messages.js';
import { within } from '../shared/within.js';
import { write_wait } from '../shared/limits.js';

/**
 * Pipes readable into the chosen file: says when the file has all of it
 * and closes, then whether it closed or failed. abort_file stops it before
 * that, and leaves the file as it was, which it then says as an
 * AbortError; a file already closing closes. A write that the file has
 * not taken within wait milliseconds fails the Save as a TimeoutError,
 * and the file is let go.
 * @param {{ file_stop: { abort(): void } | null }} held where what stops it is kept
 * @param {number} run
 * @param {(event: import('./life.js').Event) => void} feed
 * @param {ReadableStream<Uint8Array>} readable
 * @param {WritableStream<Uint8Array>} stream
 * @param {number} [wait]
 */
export async function pipe_into(held, run, feed, readable, stream, wait = write_wait) {
	const reader = readable.getReader();
	const writer = stream.getWriter();
	let closing = false;
	/** @type {Promise<void> | null} */
	let stopped = null;
	held.file_stop = {
		abort() {
			if (closing || stopped !== null) return;
			reader.cancel().catch(() => {});
			stopped = writer.abort().catch(() => {});
		},
	};
	try {
		for (;;) {
			const { done, value } = await reader.read();
			if (stopped !== null) break;
			if (done) {
				closing = true;
				feed({ type: 'file_closing', run });
				await writer.close();
				feed({ type: 'file_closed', run });
				return;
			}
			await within(writer.write(value), wait);
		}
	} catch (error) {
		if (stopped === null) {
			reader.cancel().catch(() => {});
			writer.abort().catch(() => {});
			feed({ type: 'file_failed', run, error: error_name(error) });
			return;
		}
	}
	await stopped;
	feed({ type: 'file_failed', run, error: 'AbortError' });
}
