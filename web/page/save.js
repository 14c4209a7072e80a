// Save: a report into a file that the user chooses, where the browser
// offers one that takes a stream, else as a download; and what the
// section says of it.
import { element } from './dom.js';
import { count, shown_name, report_name, error_name } from './messages.js';
import { start_worker, stop_worker, abandon } from './jobs.js';

/**
 * @typedef {import('./jobs.js').Job} Job
 * @typedef {import('./jobs.js').Saving} Saving
 * @typedef {import('./protocol.js').Result} Result
 * @typedef {import('./protocol.js').Expected} Expected
 */

/**
 * A Save that went wrong: what happened, and what to do.
 * @param {string} what
 */
export const not_saved = (what) => ' The report was not saved: ' + what;

// A report that the browser holds but cannot read back, such as one over
// 2 GiB in Chromium, would be a cancelled download: the page reads its
// last byte first, and says so.
/**
 * @param {Job} job
 * @param {Blob} blob
 * @param {string} name
 */
async function download(job, blob, name) {
	try {
		await blob.slice(Math.max(0, blob.size - 1)).arrayBuffer();
	} catch (error) {
		job.status.textContent =
			job.message +
			not_saved(
				'this browser could not hold all ' +
					count(blob.size) +
					' bytes of it (' +
					error_name(error) +
					'). The tolvaner program makes the same report from the log.',
			);
		return;
	}
	const link = element('a');
	link.href = URL.createObjectURL(blob);
	link.download = name;
	link.hidden = true;
	document.body.append(link);
	link.click();
	link.remove();
	// The report's memory goes back once the browser has taken it.
	setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

/**
 * A file that the user chooses to save the report in, where the browser
 * offers one that takes a stream (Chromium) and the program can wait for
 * it; null where it does not, or will not from this page, and the report
 * is downloaded; undefined where the user chose none.
 * @param {string} name
 * @returns {Promise<{ name: string, stream: WritableStream<Uint8Array> } | null | undefined>}
 */
async function chosen_file(name) {
	if (typeof window.showSaveFilePicker !== 'function' || typeof WebAssembly.Suspending !== 'function') return null;
	try {
		const handle = await window.showSaveFilePicker({ suggestedName: name });
		return { name: handle.name, stream: await handle.createWritable() };
	} catch (error) {
		return error_name(error) === 'AbortError' ? undefined : null;
	}
}

/**
 * What a Save under way shows: its status, a progress bar where the
 * report is made again, and Cancel.
 * @param {Job} job
 * @param {Saving} saving
 * @param {string} status
 */
function start_saving(job, saving, status) {
	job.saving = saving;
	job.save.disabled = true;
	job.status.textContent = status;
	job.progress.value = 0;
	job.progress.hidden = saving.job === null;
	job.cancel.hidden = false;
}

// Save: into a file that the user chooses, where the browser offers one
// that takes a stream, else a download. A kept report is saved at once; a
// larger one is made again, and must be the one shown, or the log has
// changed since. Into a chosen file it goes as the program makes it, so
// that the page never holds it; a download holds it all.
/** @param {Job} job */
export async function save_report(job) {
	const name = report_name(job.file.name);
	const shown = /** @type {Result} */ (job.result);
	job.save.disabled = true;
	const file = await chosen_file(name);
	job.save.disabled = false;
	if (file === undefined) {
		job.status.textContent = job.message + not_saved('no file was chosen.');
		return;
	}
	if (!job.section.isConnected) {
		if (file !== null) file.stream.abort();
		return;
	}
	const saved_as = file === null ? '' : ' The report was saved as ' + shown_name(file.name) + '.';
	/** @param {unknown} error */
	const not_written = (error) =>
		not_saved('writing ' + shown_name(file === null ? name : file.name) + ' failed (' + error_name(error) + ').');
	const stop = new AbortController();
	if (shown.report !== null) {
		if (file === null) {
			download(job, shown.report, name);
			return;
		}
		start_saving(job, { job: null, stop }, 'Saving the report\u2026');
		try {
			await shown.report.stream().pipeTo(file.stream, { signal: stop.signal });
		} catch (error) {
			if (job.saving?.stop === stop) end_saving(job, not_written(error));
			return;
		}
		if (job.saving?.stop === stop) end_saving(job, saved_as);
		return;
	}
	/** @type {Job} */
	const again = { ...job, worker: null, run: {}, saving: null };
	start_saving(job, { job: again, stop }, 'Making the report again to save it\u2026');
	const expected = { status: shown.status, report_bytes: shown.report_bytes, lines: shown.lines };
	/** @type {Promise<unknown> | null} */
	let written = null;
	/** @type {{ save_to: WritableStream<Uint8Array>, expected: Expected } | null} */
	let save = null;
	if (file !== null) {
		// The worker writes into one end as the program makes the report;
		// the page pipes the other to the file.
		const pipe = new TransformStream();
		save = { save_to: pipe.writable, expected };
		written = pipe.readable.pipeTo(file.stream, { signal: stop.signal }).then(
			() => null,
			(error) => error,
		);
		// A file that fails stops the run at once.
		written.then((error) => {
			if (error !== null && job.saving?.stop === stop && !stop.signal.aborted && again.worker !== null)
				stop_saving(job, not_written(error));
		});
	}
	start_worker(
		again,
		async (result) => {
			stop_worker(again);
			if (job.saving?.stop !== stop) return;
			const same =
				result.status === expected.status &&
				result.report_bytes === expected.report_bytes &&
				result.lines === expected.lines;
			if (!same) {
				// The worker left the chosen file open: it is left as it was.
				stop.abort();
				end_saving(job, not_saved('the log has changed since it was made. Choose the log again for its report.'));
				job.section.classList.add('failed');
				return;
			}
			const error = written === null ? null : await written;
			if (job.saving?.stop !== stop) return;
			if (file !== null) {
				end_saving(job, error === null ? saved_as : not_written(error));
				return;
			}
			end_saving(job, '');
			if (result.report !== null) download(job, result.report, name);
		},
		file === null ? Infinity : 0,
		null,
		save,
	);
}

// A Save under way is stopped, and leaves no file, or the chosen file as
// it was.
/**
 * @param {Job} job
 * @param {string} outcome
 */
export function stop_saving(job, outcome) {
	if (job.saving === null) return;
	job.saving.stop.abort();
	if (job.saving.job !== null) abandon(job.saving.job);
	end_saving(job, outcome);
}

/**
 * A Save is over; the section says how it went after what it said before.
 * @param {Job} job
 * @param {string} outcome
 */
function end_saving(job, outcome) {
	job.saving = null;
	job.save.disabled = false;
	job.progress.hidden = true;
	job.cancel.hidden = true;
	job.status.textContent = job.message + outcome;
}
