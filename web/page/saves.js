// What a Save asks of the browser: the chooser of a file to save in, the
// check of a kept report, and its download. Each tells what came of it as
// an event of the run it was asked for; where a fact must be made an
// event, answers.js makes it.
import { element } from './dom.js';
import { error_name } from './messages.js';
import { chooser_failed } from './answers.js';
import { hands_streams } from './probes.js';

/** @typedef {(event: import('./life.js').Event) => void} Feed */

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
	if (typeof window.showSaveFilePicker !== 'function' || !hands_streams) {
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

/** @param {{ file_stop: { abort(): void } | null }} held */
export function abort_file(held) {
	if (held.file_stop !== null) {
		held.file_stop.abort();
		held.file_stop = null;
	}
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
