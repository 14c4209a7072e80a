// The page: each chosen log gets a section of its own, and runs in a
// worker of its own, one after the other, so that the page keeps
// answering while a long log is read. It runs after messages.js, which
// says what a finished run shows, and before save.js, which saves a report.
'use strict';
/* global count, shown_name, report_name, may_be_a_log, result_view, not_saved, stop_saving, save_report */
/* exported abandon, error_name */

// As many lines of a report as the page shows and prints; a longer report
// is whole in the saved file.
const shown_lines = 20000;
// A report up to this size is kept to save; a larger one is made again
// when it is saved, so that the page never holds it all.
const keep_limit = 1 << 24;
// A report is shown in blocks of so many lines, each laid out only while
// it is on the screen or near it, so that the page keeps answering while a
// long one is shown, and a report off the screen holds little more than
// its text.
const block_lines = 100;

/**
 * The element of id, which the page's markup holds.
 * @param {string} id
 */
function by_id(id) {
	const found = document.getElementById(id);
	if (found === null) throw new Error('the page has no #' + id);
	return found;
}

const module_bytes = Uint8Array.from(atob((by_id('module').textContent || '').trim()), (c) => c.charCodeAt(0));
const worker_url = URL.createObjectURL(
	new Blob([by_id('worker-source').textContent || ''], { type: 'text/javascript' }),
);
const reports = by_id('reports');
const print_all = /** @type {HTMLButtonElement} */ (by_id('print'));
const chooser = /** @type {HTMLInputElement} */ (by_id('log'));
const choose_button = by_id('choose');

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

/**
 * @template {keyof HTMLElementTagNameMap} T
 * @param {T} tag
 * @param {string} [class_name]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[T]}
 */
function element(tag, class_name, text) {
	const e = document.createElement(tag);
	if (class_name) e.className = class_name;
	if (text !== undefined) e.textContent = text;
	return e;
}

/**
 * @param {string} class_name
 * @param {string} text
 * @param {() => void} action
 */
function button(class_name, text, action) {
	const b = element('button', class_name, text);
	b.type = 'button';
	b.addEventListener('click', action);
	return b;
}

/** @param {File} file */
function add_log(file) {
	const section = element('section', 'log empty');
	// waiting, running or done: for scripts that drive the page.
	section.dataset.state = 'waiting';
	const name = shown_name(file.name);
	section.append(element('h2', '', name));
	const status = element('p', 'status', 'Waiting for the logs before it.');
	status.setAttribute('role', 'status');
	const actions = element('div', 'actions');
	const progress = element('progress');
	progress.max = Math.max(file.size, 1);
	progress.value = 0;
	progress.setAttribute('aria-label', 'Part of ' + name + ' read');
	const report = element('pre', 'report');
	// A region of its own, which the keyboard reaches to scroll it; the same
	// log chosen twice gets a name of its own each time.
	report.tabIndex = 0;
	report.setAttribute('role', 'region');
	report.setAttribute('aria-label', unique_label('Report of ' + name));
	/** @type {Job} */
	const job = {
		file,
		section,
		status,
		progress,
		report,
		worker: null,
		result: null,
		run: null,
		message: '',
		saving: null,
		cancel: button('cancel', 'Cancel', () => cancel_job(job)),
		save: button('save', 'Save ' + report_name(file.name), () => save_report(job)),
		print: button('print-one', 'Print', () => print_reports([job.section])),
		remove: button('remove', 'Remove', () => remove_job(job)),
	};
	job.save.hidden = true;
	job.print.hidden = true;
	job.remove.setAttribute('aria-label', 'Remove the report of ' + name);
	actions.append(progress, job.cancel, job.save, job.print, job.remove);
	section.append(status, actions, report);
	reports.append(section);
	queue.push(job);
	run_next();
}

/**
 * label, or, where a report on the page has that name already, label and
 * the first count that none has.
 * @param {string} label
 */
function unique_label(label) {
	const taken = new Set([...reports.querySelectorAll('pre.report')].map((pre) => pre.getAttribute('aria-label')));
	if (!taken.has(label)) return label;
	let n = 2;
	while (taken.has(label + ' (' + n + ')')) n++;
	return label + ' (' + n + ')';
}

/** @param {unknown} error */
const error_name = (error) => (error instanceof Error ? error.name : String(error));

/** @param {Job} job */
function stop_worker(job) {
	if (job.worker !== null) {
		job.worker.terminate();
		job.worker = null;
	}
}

// The job's run is no longer wanted: its worker stops, and a read of the
// page's that it waits for is not acted on when it ends.
/** @param {Job} job */
function abandon(job) {
	job.run = null;
	stop_worker(job);
}

/** @param {Job} job */
function cancel_job(job) {
	// The Cancel goes; the keyboard's focus stays in the report's controls.
	if (document.activeElement === job.cancel) job.remove.focus();
	job.cancel.hidden = true;
	if (job.saving !== null) {
		stop_saving(job, not_saved('Save was cancelled.'));
		return;
	}
	const index = queue.indexOf(job);
	if (index !== -1) {
		queue.splice(index, 1);
		finish(job, 'Cancelled before it started.', true);
		return;
	}
	abandon(job);
	finish(
		job,
		'Cancelled after reading ' +
			count(job.progress.value) +
			' of ' +
			count(job.file.size) +
			' bytes. Choose the log again for its report.',
		true,
	);
}

/** @param {Job} job */
function remove_job(job) {
	// The keyboard's focus goes to the next report's first control, or the
	// one before's, or else to the choice of logs.
	const had_focus = job.section.contains(document.activeElement);
	const near = /** @type {HTMLElement | null} */ (job.section.nextElementSibling || job.section.previousElementSibling);
	const index = queue.indexOf(job);
	if (index !== -1) queue.splice(index, 1);
	stop_saving(job, '');
	abandon(job);
	job.section.remove();
	done_with(job);
	if (had_focus) {
		const control = near && /** @type {HTMLElement | null} */ (near.querySelector('button:not([hidden])'));
		(control || choose_button).focus();
	}
}

/**
 * @param {Job} job
 * @param {string} message
 * @param {boolean} failed
 */
function finish(job, message, failed) {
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
function done_with(job) {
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
 * @param {{ save_to: WritableStream<Uint8Array>, expected: object } | null} [save] where a Save writes the report
 */
function start_worker(job, then, limit = keep_limit, bytes = null, save = null) {
	const run = job.run;
	const worker = new Worker(worker_url);
	job.worker = worker;
	worker.onmessage = async (event) => {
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
			then({ ...data, read_failed: false, refused: false, text: '', report: null, report_bytes: 0 });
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

// Prints one report; the browser's own print, and Print the reports,
// print every report shown.
/** @param {HTMLElement[]} sections */
function print_reports(sections) {
	for (const s of reports.querySelectorAll('.printing')) s.classList.remove('printing');
	document.body.classList.add('printing-some');
	for (const s of sections) s.classList.add('printing');
	window.print();
}
window.addEventListener('afterprint', () => {
	document.body.classList.remove('printing-some');
	for (const s of reports.querySelectorAll('.printing')) s.classList.remove('printing');
});
function update_print_all() {
	print_all.disabled = reports.querySelector('section.log:not(.empty)') === null;
}
update_print_all();

/** @param {FileList | null | undefined} files */
function add_logs(files) {
	for (const file of files || []) add_log(file);
}

// The page's own button opens the browser's choice of files, so that the
// control is in the page's font and says nothing of the last choice.
choose_button.addEventListener('click', () => chooser.click());
chooser.addEventListener('change', () => {
	add_logs(chooser.files);
	chooser.value = '';
});
print_all.addEventListener('click', () => window.print());

// Logs dropped anywhere on the page.
const drop = by_id('drop');
document.addEventListener('dragover', (event) => {
	event.preventDefault();
	drop.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
	if (event.relatedTarget === null) drop.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
	event.preventDefault();
	drop.classList.remove('dropping');
	add_logs(event.dataTransfer?.files);
});
