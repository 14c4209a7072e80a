// The workers that run the program on a log, a run each, and what the
// page makes of a run's result. Each tells what came of it as an event of
// the run it was asked for.
import { by_id } from './dom.js';
import { result_view } from './messages.js';
import { log_bytes } from './log-file.js';
import { pipe_into } from './pipe.js';
import { read_slice, keep_spare } from './slices.js';
import { run_request } from '../shared/protocol.js';
import { keep_limit, shown_lines } from '../shared/limits.js';

/**
 * @typedef {import('./life.js').Event} Event
 * @typedef {import('./life.js').Expected} Expected
 * @typedef {import('../shared/protocol.js').Result} Result
 * @typedef {import('../shared/protocol.js').FromWorker} FromWorker
 * @typedef {(event: Event) => void} Feed
 */

/**
 * What the browser holds for a report's life: its file, the worker that
 * runs it, and what stops the pipe into a chosen file.
 * @typedef {object} Held
 * @property {File} file
 * @property {number} size the file's size when it was chosen
 * @property {Worker | null} worker
 * @property {{ abort(): void } | null} file_stop
 */

const module_bytes = Uint8Array.from(atob((by_id('module').textContent || '').trim()), (c) => c.charCodeAt(0));
const worker_url = URL.createObjectURL(
	new Blob([by_id('worker-source').textContent || ''], { type: 'text/javascript' }),
);

/**
 * Runs the program on held's log in a worker of its own, keeping a report
 * of at most limit bytes, and writing the report into save's stream for a
 * Save.
 * @param {Held} held
 * @param {number} run
 * @param {Feed} feed
 * @param {{ limit?: number, save_to?: WritableStream<Uint8Array>, expected?: Expected }} [how]
 */
export function start_worker(held, run, feed, { limit = keep_limit, save_to, expected } = {}) {
	stop_worker(held);
	const worker = new Worker(worker_url);
	held.worker = worker;
	worker.onmessage = (/** @type {MessageEvent<FromWorker>} */ event) => {
		const data = event.data;
		if (data.done) feed({ type: 'result', run, result: data });
		else if ('slice' in data) void read_slice(held.file, worker, data.slice);
		else if ('spare' in data) keep_spare(data.spare);
		else feed({ type: 'progress', run, position: data.progress });
	};
	worker.onerror = (event) => {
		event.preventDefault();
		feed({ type: 'worker_error', run, message: event.message });
	};
	const request = run_request(held, module_bytes, limit);
	if (save_to === undefined) worker.postMessage(request);
	else worker.postMessage({ ...request, save_to, expected }, [save_to]);
}

/** @param {Held} held */
export function stop_worker(held) {
	if (held.worker !== null) {
		held.worker.terminate();
		held.worker = null;
	}
}

/**
 * The report made again for a Save: into stream, which the page pipes to
 * the chosen file as the worker writes into its other end, or, where
 * there is none, kept whole for a download.
 * @param {Held} held
 * @param {number} run
 * @param {Feed} feed
 * @param {WritableStream<Uint8Array> | null} stream
 * @param {Expected} expected
 */
export function make_again(held, run, feed, stream, expected) {
	if (stream === null) {
		start_worker(held, run, feed, { limit: Infinity });
		return;
	}
	const pipe = new TransformStream();
	void pipe_into(held, run, feed, pipe.readable, stream);
	start_worker(held, run, feed, { limit: 0, save_to: pipe.writable, expected });
}

/**
 * What the page shows of result; it goes on the page in a task of its
 * own, so that the page answers in between.
 * @param {Held} held
 * @param {number} run
 * @param {Feed} feed
 * @param {Result} result
 */
export async function make_view(held, run, feed, result) {
	const view = await result_view(result, shown_lines, log_bytes(held.file));
	await new Promise((resolve) => setTimeout(resolve));
	feed({ type: 'view', run, view, result: { ...result, text: '' } });
}
