// Each chosen log's run: the logs run one after the other, each in a
// worker of its own, so that the page keeps answering while a long log is
// read; a finished run's report goes on the page.
import { by_id, element } from './dom.js';
import { may_be_a_log, result_view, error_name } from './messages.js';

/**
 * @typedef {import('./protocol.js').Result} Result
 * @typedef {import('./protocol.js').FromWorker} FromWorker
 * @typedef {import('./protocol.js').RunRequest} RunRequest
 * @typedef {import('./protocol.js').Expected} Expected
 * @typedef {import('./messages.js').LogBytes} LogBytes
 */

// As many lines of a report as the page shows and prints; a longer report
// is whole in the saved file.
export const shown_lines = 20000;
// A report up to this size is kept to save; a larger one is made again
// when it is saved, so that the page never holds it all.
const keep_limit = 1 << 24;
// A report is shown in blocks of so many lines, each laid out only while
// it is on the screen or near it, so that the page keeps answering while a
// long one is shown, and a report off the screen holds little more than
// its text.
const block_lines = 100;

const module_bytes = Uint8Array.from(atob((by_id('module').textContent || '').trim()), (c) => c.charCodeAt(0));
const worker_url = URL.createObjectURL(
	new Blob([by_id('worker-source').textContent || ''], { type: 'text/javascript' }),
);
const reports = by_id('reports');
const print_all = /** @type {HTMLButtonElement} */ (by_id('print'));

/**
 * A log's section and its run.
 * @typedef {object} Job
 * @property {File} file
 * @property {HTMLElement} section
 * @property {HTMLElement} status
 * @property {HTMLProgressElement} progress
 * @property {HTMLElement} report
 * @property {HTMLButtonElement} cancel
 * @property {HTMLButtonElement} save
 * @property {HTMLButtonElement} print
 * @property {HTMLButtonElement} remove
 * @property {Worker | null} worker
 * @property {Result | null} result
 * @property {object | null} run the run that is wanted, worker and page's read alike: null once it is not
 * @property {string} message what the section said when its run finished, which a Save adds to
 * @property {Saving | null} saving a Save that is under way
 */
/**
 * A Save under way: the run that makes the report again, where it is
 * made again, and what stops the writing of a file that the user chose.
 * @typedef {object} Saving
 * @property {Job | null} job
 * @property {AbortController} stop
 */

/** @type {Job[]} */
const queue = [];
/** @type {Job | null} */
let running = null;

/** @param {Job} job */
export function enqueue(job) {
	queue.push(job);
	run_next();
}

/**
 * Takes job out of the logs that wait for their turn; false where it was
 * not among them.
 * @param {Job} job
 */
export function dequeue(job) {
	const index = queue.indexOf(job);
	if (index === -1) return false;
	queue.splice(index, 1);
	return true;
}

/** @param {Job} job */
export function stop_worker(job) {
	if (job.worker !== null) {
		job.worker.terminate();
		job.worker = null;
	}
}

// The job's run is no longer wanted: its worker stops, and a read of the
// page's that it waits for is not acted on when it ends.
/** @param {Job} job */
export function abandon(job) {
	job.run = null;
	stop_worker(job);
}

/**
 * @param {Job} job
 * @param {string} message
 * @param {boolean} failed
 */
export function finish(job, message, failed) {
	job.message = message;
	job.status.textContent = message;
	job.section.dataset.state = 'done';
	job.section.classList.toggle('failed', failed);
	job.cancel.hidden = true;
	job.progress.hidden = true;
	done_with(job);
}

// A job that is finished or removed: the next log runs, if it was this one
// that ran, and Print the reports follows what there is to print.
/** @param {Job} job */
export function done_with(job) {
	if (running === job) {
		running = null;
		run_next();
	}
	update_print_all();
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
 * Puts text in report, a block of lines at a time; together they hold
 * text as it stands.
 * @param {HTMLElement} report
 * @param {string} text
 */
function show_text(report, text) {
	const blocks = [];
	for (let start = 0; start < text.length;) {
		let end = start;
		let lines = 0;
		while (lines < block_lines && end < text.length) {
			const line_feed = text.indexOf('\n', end);
			end = line_feed === -1 ? text.length : line_feed + 1;
			lines++;
		}
		const block = element('span', 'lines', text.slice(start, end));
		block.style.setProperty('--lines', String(lines));
		blocks.push(block);
		start = end;
	}
	report.replaceChildren(...blocks);
}

/**
 * @param {Job} job
 * @param {Result} result
 */
async function show_result(job, result) {
	stop_worker(job);
	const view = await result_view(result, shown_lines, log_bytes(job.file));
	// The report goes on the page in a task of its own, so that the page
	// answers in between.
	await new Promise((resolve) => setTimeout(resolve));
	// What a Save needs of it; the text is the page's own once shown.
	job.result = { ...result, text: '' };
	// Removed or cancelled meanwhile.
	if (!job.section.isConnected || job.section.dataset.state !== 'running') return;
	if (view.text !== '') {
		show_text(job.report, view.text);
		// The report's widest line sets the print's pitch, for its heading too.
		job.section.style.setProperty('--columns', String(view.columns));
		job.section.classList.remove('empty');
	}
	job.print.hidden = !view.print;
	job.save.hidden = !view.save;
	job.section.classList.toggle('warning', view.warning);
	finish(job, view.message, view.failed);
}

/**
 * Runs the program on the job's log in a worker of its own, keeping a
 * report of at most limit bytes; then(result) takes what it gives. Where
 * the browser lets no worker read the file, the page reads it and hands
 * its bytes over, which then holds them all while the log runs; a worker
 * given the bytes reads no file, so it is never refused.
 * @param {Job} job
 * @param {(result: Result) => void} then
 * @param {number} [limit]
 * @param {ArrayBuffer | null} [bytes]
 * @param {{ save_to: WritableStream<Uint8Array>, expected: Expected } | null} [save] where a Save writes the report
 */
export function start_worker(job, then, limit = keep_limit, bytes = null, save = null) {
	const run = job.run;
	const worker = new Worker(worker_url);
	job.worker = worker;
	worker.onmessage = async (/** @type {MessageEvent<FromWorker>} */ event) => {
		if (job.worker !== worker || job.run !== run) return;
		const data = event.data;
		if (!data.done) {
			job.progress.value = data.progress;
			return;
		}
		if (!data.refused) {
			then(data);
			return;
		}
		stop_worker(job);
		// A Save's stream went to the worker that could not read the file,
		// which is then no longer the one shown.
		if (save !== null) {
			then(data);
			return;
		}
		// Each wait for the page's own read may end after the run was
		// cancelled or removed. A file that cannot start a log has no
		// report, whatever its size: the page says so at once, without
		// reading the rest of it.
		let first = null;
		try {
			first = new Uint8Array(await job.file.slice(0, 4096).arrayBuffer());
		} catch {
			// The whole read below says what it can.
		}
		if (job.run !== run) return;
		if (first !== null && !may_be_a_log(first)) {
			then({ ...data, read_failed: false, text: '', report: null, report_bytes: 0 });
			return;
		}
		let whole;
		try {
			whole = await job.file.arrayBuffer();
		} catch (error) {
			// A file whose first byte can be read is there: the browser
			// would not read all of it at once.
			try {
				await job.file.slice(0, 1).arrayBuffer();
			} catch {
				if (job.run === run) then(data);
				return;
			}
			if (job.run !== run) return;
			finish(
				job,
				'No report: this browser would not read the whole file (' +
					error_name(error) +
					'). Another ' +
					'browser, or the tolvaner program itself, will make its report.',
				true,
			);
			return;
		}
		if (job.run === run) start_worker(job, then, limit, whole, save);
	};
	worker.onerror = (event) => {
		event.preventDefault();
		stop_worker(job);
		finish(
			job,
			'No report: this browser could not run the program on this log (' +
				event.message +
				'). Another browser, or the tolvaner program itself, will make its report.',
			true,
		);
	};
	/** @type {Transferable[]} */
	const transfer = [];
	/** @type {RunRequest} */
	const message = { module_bytes, file: job.file, shown_lines, keep_limit: limit, ...save };
	if (save !== null) transfer.push(save.save_to);
	if (bytes !== null) transfer.push(bytes);
	worker.postMessage(bytes === null ? message : { ...message, bytes: new Uint8Array(bytes) }, transfer);
}

function run_next() {
	if (running !== null || queue.length === 0) return;
	const job = /** @type {Job} */ (queue.shift());
	running = job;
	job.section.dataset.state = 'running';
	job.status.textContent = 'Reading the log\u2026';
	job.run = {};
	start_worker(job, (result) => show_result(job, result));
}

export function update_print_all() {
	print_all.disabled = reports.querySelector('section.log:not(.empty)') === null;
}
