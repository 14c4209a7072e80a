// The worker: runs the program on one chosen log and sends back its
// progress now and then, then the report and its status.
import { run_tolvaner, run_tolvaner_suspending } from '../runtime.js';
import { gather_report } from './report.js';
import { reading, read_from_bytes, read_from_slices, read_from_stream } from './reading.js';
import { save_stream } from './save-stream.js';
import { same_report } from './protocol.js';

/**
 * @typedef {import('./protocol.js').RunRequest} RunRequest
 * @typedef {import('./protocol.js').FromWorker} FromWorker
 */

/** @param {FromWorker} message */
const post = (message) => postMessage(message);

/** @param {RunRequest} job */
async function run_log(job) {
	const { module_bytes, file, size, bytes, shown_lines, keep_limit, save_to, expected } = job;
	const module = new WebAssembly.Module(module_bytes);
	const state = reading(size, (position) => post({ done: false, progress: position }));
	const gathered = gather_report(shown_lines, keep_limit);
	const saving = save_to ? save_stream(save_to) : null;
	/** @param {Uint8Array} block */
	const write = (block) => {
		gathered.write(block);
		if (saving) saving.write(block);
	};
	// The program waits for each read where the engine lets it (in
	// WebAssembly.Suspending), and each is read as a stream.
	const suspending =
		!bytes && typeof WebAssembly.Suspending === 'function' && typeof ReadableStreamBYOBReader === 'function';
	let run;
	if (suspending) {
		const read = read_from_stream(state, file);
		// Where a report is being saved, the program reads on only once
		// the file has taken what it wrote.
		/** @param {Uint8Array} into */
		const read_when_ready = async (into) => {
			if (saving) await saving.ready();
			return read(into);
		};
		run = await run_tolvaner_suspending(module, file.name, read_when_ready, write);
	} else if (bytes) {
		run = run_tolvaner(module, file.name, read_from_bytes(state, bytes), write);
	} else {
		const reader = new FileReaderSync();
		run = run_tolvaner(
			module,
			file.name,
			read_from_slices(state, file, (slice) => reader.readAsArrayBuffer(slice)),
			write,
		);
	}
	/** @type {FromWorker} */
	const result = {
		done: true,
		status: run.status,
		read_failed: run.read_failed,
		// A worker given the bytes reads no file, so it is never refused.
		refused: bytes === undefined && state.refused,
		shorter: state.shorter,
		size: state.size,
		bytes_taken: run.bytes_taken,
		digest: run.digest,
		...gathered.finish(),
	};
	if (saving) await saving.finish(expected !== undefined && same_report(expected, result));
	post(result);
}

// What goes wrong in the run, thrown again outside its promise, reaches
// the page as the worker's error, as it would from a run that never waits.
onmessage = (/** @type {MessageEvent<RunRequest>} */ event) => {
	run_log(event.data).catch((error) =>
		setTimeout(() => {
			throw error;
		}),
	);
};
