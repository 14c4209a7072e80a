// The worker: runs the program on one chosen log, whose slices the page
// reads for it as the program asks for them, and sends back its progress
// now and then, then the report and its status.
import { run_tolvaner_waiting } from '../module/runtime.js';
import { gather_report } from './report.js';
import { start_reading, read_from_slices } from './reading.js';
import { save_stream, read_as_file_takes } from './save-stream.js';
import { same_report } from '../shared/protocol.js';

/**
 * @typedef {import('../shared/protocol.js').RunRequest} RunRequest
 * @typedef {import('../shared/protocol.js').ToWorker} ToWorker
 * @typedef {import('../shared/protocol.js').FromWorker} FromWorker
 */

/**
 * @param {FromWorker} message
 * @param {Transferable[]} [transfer]
 */
const post = (message, transfer = []) => postMessage(message, transfer);

// The slices asked of the page and not yet answered, by their number.
/** @type {Map<number, { resolve: (bytes: Uint8Array) => void, reject: (error: Error) => void }>} */
const asked = new Map();
let slices_asked = 0;

/**
 * The page's read of the log's bytes from start to end.
 * @param {number} start
 * @param {number} end
 * @returns {Promise<Uint8Array>}
 */
function slice_from_page(start, end) {
	const id = ++slices_asked;
	post({ done: false, slice: { id, start, end } });
	return new Promise((resolve, reject) => asked.set(id, { resolve, reject }));
}

/** @param {RunRequest} job */
async function run_log(job) {
	const { module_bytes, name, size, shown_lines, keep_limit, slice_wait, save_to, expected } = job;
	const module = new WebAssembly.Module(module_bytes);
	const state = start_reading(size, (position) => post({ done: false, progress: position }));
	const gathered = gather_report(shown_lines, keep_limit);
	const saving = save_to ? save_stream(save_to) : null;
	/** @param {Uint8Array} block */
	const write = (block) => {
		gathered.write(block);
		if (saving) saving.write(block);
	};
	// A slice the program is done with goes back to the page, which reads
	// another into it where it can.
	const give_back = (/** @type {Uint8Array} */ bytes) =>
		post({ done: false, spare: /** @type {ArrayBuffer} */ (bytes.buffer) }, [bytes.buffer]);
	const read = read_from_slices(state, slice_from_page, give_back, undefined, slice_wait);
	const run = await run_tolvaner_waiting(module, name, saving ? read_as_file_takes(saving, read) : read, write);
	/** @type {FromWorker} */
	const result = {
		done: true,
		status: run.status,
		read_failed: run.read_failed,
		shorter: state.shorter,
		stalled: state.stalled,
		size: state.size,
		bytes_taken: run.bytes_taken,
		digest: run.digest,
		lines: run.lines,
		...gathered.finish(),
	};
	if (saving) await saving.finish(expected !== undefined && same_report(expected, result));
	post(result);
}

// What goes wrong in the run, thrown again outside its promise, reaches
// the page as the worker's error, as it would from a run that never waits.
onmessage = (/** @type {MessageEvent<ToWorker>} */ event) => {
	const message = event.data;
	if ('slice_of' in message) {
		const waiting = asked.get(message.slice_of);
		asked.delete(message.slice_of);
		if (message.bytes !== undefined) waiting?.resolve(new Uint8Array(message.bytes, 0, message.length));
		else waiting?.reject(new Error(message.error));
		return;
	}
	run_log(message).catch((error) =>
		setTimeout(() => {
			throw error;
		}),
	);
};
