// What a report's life asks of the browser, carried out: workers that run
// the program, and the slices of a log that the page reads for them; the
// chooser of a file to save in and the pipe into it (pipe.js), and
// downloads. Each tells what came of it as an event of the run it was
// asked for; where a fact must be made an event, answers.js makes it.
import { by_id, element } from './dom.js';
import { result_view, error_name } from './messages.js';
import { offers_chooser, chooser_failed } from './answers.js';
import { pipe_into } from './pipe.js';
import { slice_wait } from './reading.js';
import { within } from './within.js';

/**
 * @typedef {import('./life.js').Event} Event
 * @typedef {import('./life.js').Expected} Expected
 * @typedef {import('./protocol.js').Result} Result
 * @typedef {import('./protocol.js').FromWorker} FromWorker
 * @typedef {import('./protocol.js').RunRequest} RunRequest
 * @typedef {import('./protocol.js').SliceWanted} SliceWanted
 * @typedef {import('./messages.js').LogBytes} LogBytes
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

// As many lines of a report as the page shows and prints; a longer report
// is whole in the saved file.
const shown_lines = 20000;
// A report up to this size is kept to save; a larger one is made again
// when it is saved, so that the page never holds it all.
const keep_limit = 1 << 24;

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
	/** @type {RunRequest} */
	const request = { module_bytes, name: held.file.name, size: held.size, shown_lines, keep_limit: limit, slice_wait };
	if (save_to === undefined) worker.postMessage(request);
	else worker.postMessage({ ...request, save_to, expected }, [save_to]);
}

// The buffers that workers have given back, for the next slices of any
// log: a run's three slices (reading.js) and one more, that a worker has
// not yet given back when the page reads the next, so that one log after
// another reads into the same few, while logs wait for their turn.
/** @type {ArrayBuffer[]} */
const spare = [];
const most_spare = 4;

/**
 * Whether probe runs without throwing: what the browser can do, asked
 * once, as the page loads.
 * @param {() => void} probe
 */
function can(probe) {
	try {
		probe();
		return true;
	} catch {
		return false;
	}
}

// Whether the browser's files read as streams of bytes, into a buffer of
// the reader's: WebKit's do not.
const streams_into_buffers = can(() => new Blob().stream().getReader({ mode: 'byob' }).releaseLock());

// Whether the browser can hand a stream to a worker, as a Save into a
// chosen file does; WebKit's cannot.
const hands_streams = can(() => {
	const stream = new WritableStream();
	structuredClone(stream, { transfer: [stream] });
});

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
function keep_spare(buffer) {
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

// How long a slice's stream has to give it: a slice of 4 MiB comes from
// a local disk in some 5 ms, and at 200 KB/s from the slowest network
// share in 20 s; past that it is read whole.
const stream_patience = 20000;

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
 * back where there is one, and hands it over: the page reads each slice,
 * in every engine, since WebKit's worker may not read a file of a page
 * opened from the disk, and while the worker's program takes one slice,
 * the page reads the next ones.
 * @param {File} file
 * @param {Worker} worker
 * @param {SliceWanted} wanted
 */
async function read_slice(file, worker, wanted) {
	let bytes;
	try {
		bytes = await bytes_of(file.slice(wanted.start, wanted.end), spare.pop());
	} catch (error) {
		worker.postMessage({ slice_of: wanted.id, error: error_name(error) });
		return;
	}
	worker.postMessage({ slice_of: wanted.id, bytes: bytes.buffer, length: bytes.length }, [bytes.buffer]);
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

/** @param {Held} held */
export function abort_file(held) {
	if (held.file_stop !== null) {
		held.file_stop.abort();
		held.file_stop = null;
	}
}

/**
 * What the page reads of a log's file once its run has ended.
 * @param {File} file
 * @returns {LogBytes}
 */
function log_bytes(file) {
	return {
		bytes: async (start, end) => new Uint8Array(await file.slice(start, end).arrayBuffer()),
		// Read as a stream, a part at a time, so that a long log is never
		// held whole.
		line_feeds: async (end) => {
			const reader = file.slice(0, end).stream().getReader();
			let lines = 0;
			for (;;) {
				const { done, value } = await reader.read();
				if (done) return lines;
				for (let i = value.indexOf(10); i !== -1; i = value.indexOf(10, i + 1)) lines++;
			}
		},
		// Asked only of a file of no bytes.
		readable: () =>
			file.arrayBuffer().then(
				() => true,
				() => false,
			),
	};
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

/**
 * A file that the user chooses to save the report in, where the browser
 * offers one that takes a stream (Chromium) and can hand the stream to a
 * worker; where it does not, or will not from this page, the report is
 * downloaded.
 * @param {number} run
 * @param {Feed} feed
 * @param {string} name
 */
export async function choose_file(run, feed, name) {
	if (!offers_chooser(typeof window.showSaveFilePicker === 'function', hands_streams)) {
		feed({ type: 'no_chooser', run });
		return;
	}
	let handle;
	try {
		handle = await /** @type {NonNullable<Window['showSaveFilePicker']>} */ (window.showSaveFilePicker)({
			suggestedName: name,
		});
	} catch (error) {
		feed(chooser_failed(run, error_name(error), 'choosing'));
		return;
	}
	let stream;
	try {
		stream = await handle.createWritable();
	} catch (error) {
		feed(chooser_failed(run, error_name(error), 'opening'));
		return;
	}
	feed({ type: 'chosen', run, file_name: handle.name, stream });
}

// A report that the browser holds but cannot read back, such as one over
// 2 GiB in Chromium, would be a cancelled download: the page reads its
// last byte first.
/**
 * @param {number} run
 * @param {Feed} feed
 * @param {Blob} report
 */
export async function check_report(run, feed, report) {
	try {
		await report.slice(Math.max(0, report.size - 1)).arrayBuffer();
	} catch (error) {
		feed({ type: 'check_failed', run, error: error_name(error), size: report.size });
		return;
	}
	feed({ type: 'checked', run });
}

/**
 * @param {Blob} report
 * @param {string} name
 */
export function download(report, name) {
	const link = element('a');
	link.href = URL.createObjectURL(report);
	link.download = name;
	link.hidden = true;
	document.body.append(link);
	link.click();
	link.remove();
	// The report's memory goes back once the browser has taken it.
	setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
