// The page: each chosen log gets a section of its own, with its report
// and what can be done with it; logs are chosen, dropped and printed here.
import { by_id, element, button } from './dom.js';
import { count, shown_name, report_name } from './messages.js';
import { enqueue, dequeue, abandon, finish, done_with, update_print_all } from './jobs.js';
import { not_saved, stop_saving, save_report } from './save.js';

/** @typedef {import('./jobs.js').Job} Job */

const reports = by_id('reports');
const chooser = /** @type {HTMLInputElement} */ (by_id('log'));
const choose_button = by_id('choose');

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
	enqueue(job);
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

/** @param {Job} job */
function cancel_job(job) {
	// The Cancel goes; the keyboard's focus stays in the report's controls.
	if (document.activeElement === job.cancel) job.remove.focus();
	job.cancel.hidden = true;
	if (job.saving !== null) {
		stop_saving(job, not_saved('Save was cancelled.'));
		return;
	}
	if (dequeue(job)) {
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
	dequeue(job);
	stop_saving(job, '');
	abandon(job);
	job.section.remove();
	done_with(job);
	if (had_focus) {
		const control = near && /** @type {HTMLElement | null} */ (near.querySelector('button:not([hidden])'));
		(control || choose_button).focus();
	}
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
by_id('print').addEventListener('click', () => window.print());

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
