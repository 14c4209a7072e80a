// Every word a report's section says, apart from the page itself: its
// status while it waits, runs and saves, what the page makes of a finished
// run (the text it shows and prints, which of its buttons it offers), how
// a Save went, and the name its report is saved under.

/** @typedef {import('../shared/protocol.js').Result} Result */

/** @param {unknown} error */
export const error_name = (error) => (error instanceof Error ? error.name : String(error));

/** @param {number} n */
export const count = (n) => n.toLocaleString('en');

// What a section says while its report waits for its turn, is read, or is
// saved.
export const status = {
	waiting: 'Waiting for the logs before it.',
	reading: 'Reading the log\u2026',
	saving: 'Saving the report\u2026',
	stopping: 'Stopping the Save\u2026',
	making_again: 'Making the report again to save it\u2026',
};

export const cancelled_before = 'Cancelled before it started.';

/**
 * @param {number} position how many of the log's bytes were read
 * @param {number} size the log's
 */
export const cancelled_after = (position, size) =>
	'Cancelled after reading ' + count(position) + ' of ' + count(size) + ' bytes. Choose the log again for its report.';

/** @param {string} message why the worker could not run it */
export const cannot_run = (message) =>
	'No report: this browser could not run the program on this log (' +
	message +
	'). Another browser, or the tolvaner program itself, will make its report.';

/**
 * A Save that went wrong: what happened, and what to do; it follows what
 * the section said before.
 * @param {string} what
 */
const not_saved = (what) => ' The report was not saved: ' + what;

// How a Save ended, after what the section said before.
export const save_outcome = {
	changed: not_saved('the log has changed since it was made. Choose the log again for its report.'),
	cancelled: not_saved('Save was cancelled.'),
	not_chosen: not_saved('no file was chosen.'),
	/** @param {string} file_name */
	saved_as: (file_name) => ' The report was saved as ' + shown_name(file_name) + '.',
	/**
	 * @param {string} file_name
	 * @param {string} error
	 */
	not_written: (file_name, error) => not_saved('writing ' + shown_name(file_name) + ' failed (' + error + ').'),
	/**
	 * @param {number} size the report's bytes
	 * @param {string} error
	 */
	not_held: (size, error) =>
		not_saved(
			'this browser could not hold all ' +
				count(size) +
				' bytes of it (' +
				error +
				'). The tolvaner program makes the same report from the log.',
		),
	/** @param {string} message why the worker could not run it */
	not_run: (message) => not_saved('this browser could not run the program on this log (' + message + ').'),
};

// The characters of a name that show nothing, or change how the others
// show: controls, format characters (the bidi controls among them, which
// can make "report\u202egpj.exp" read as "reportpxe.jpg") and line and
// paragraph separators.
const invisible = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu;

/**
 * A file's name as the page shows it, in its headings, buttons and labels:
 * each character that would not show as itself is written as its code
 * point, [U+202E].
 * @param {string} name
 */
export function shown_name(name) {
	return name.replace(
		invisible,
		(c) => '[U+' + (c.codePointAt(0) || 0).toString(16).toUpperCase().padStart(4, '0') + ']',
	);
}

// The longest name offered to Save, in bytes of UTF-8: file systems take
// 255, and browsers add a suffix of their own while they save.
const saved_name_limit = 240;

/**
 * The name that the saved report gets: the log's as it is shown, with its
 * extension, if it has one, replaced by .prn, and shortened in the middle
 * to fit every browser's file system; a name of dots and spaces alone
 * gets one.
 * @param {string} log_name
 */
export function report_name(log_name) {
	const name = shown_name(log_name);
	const dot = name.lastIndexOf('.');
	// As the browsers make a name they save under: a character that some
	// file system does not take becomes _, and the name starts with
	// neither a dot nor a space, so that the name offered is the name
	// saved.
	let stem = (dot > 0 ? name.slice(0, dot) : name).replace(/[<>:"/\\|?*]/g, '_').replace(/^[. ]+/, '');
	if (stem === '') stem = 'report';
	const bytes = (/** @type {string} */ text) => new TextEncoder().encode(text).length;
	if (bytes(stem + '.prn') <= saved_name_limit) return stem + '.prn';
	// As many whole characters from each end as fit around an ellipsis.
	const characters = Array.from(stem);
	let head = Math.ceil(characters.length / 2);
	let tail = characters.length - head;
	const fitted = () =>
		characters.slice(0, head).join('') + '\u2026' + characters.slice(characters.length - tail).join('');
	while (bytes(fitted() + '.prn') > saved_name_limit) {
		if (head >= tail) head--;
		else tail--;
	}
	return fitted() + '.prn';
}

/**
 * What the page can read of a log once its run has ended, each a promise
 * that fails where the browser will not read it.
 * @typedef {object} LogBytes
 * @property {(start: number, end: number) => Promise<Uint8Array>} bytes the log's bytes from start to end
 * @property {(end: number) => Promise<number>} line_feeds how many line feeds the log holds before offset end
 * @property {() => Promise<boolean>} readable whether the file can be read, which a folder chosen as a log cannot
 */

// The bytes with which a text editor may start a file it saves as UTF-8.
const byte_order_mark = [0xef, 0xbb, 0xbf];

/**
 * Whether bytes, a file's first, are those of UTF-16 text: its byte-order
 * mark, either way round, or, without one, an H of two bytes whose first
 * is 0, as UTF-16 puts it with the high byte first. (With the low byte
 * first the H comes first, and the program reads the file as a log.)
 * @param {Uint8Array} bytes
 */
function saved_as_utf_16(bytes) {
	const [a, b] = bytes;
	return (a === 0xff && b === 0xfe) || (a === 0xfe && b === 0xff) || (a === 0 && b === 0x48);
}

/**
 * What the status says when there is no report, or not a whole one;
 * first_bytes are the log's first bytes, as many as the page could read;
 * unreadable, whether a file of no bytes could not be read, as a folder
 * cannot, where a browser lets one be chosen.
 * @param {Result} result
 * @param {Uint8Array} [first_bytes]
 * @param {boolean} [unreadable]
 */
export function no_report_message(result, first_bytes = new Uint8Array(0), unreadable = false) {
	if (result.status === 1) return 'No report: no log was named.';
	// A read that ended early, where the file changed or the browser
	// stopped giving its bytes: the rows read before, if any, and what to
	// do.
	/** @param {string} where */
	const ended_where = (where) =>
		result.text === ''
			? 'No report: ' + where + ' Choose the log again for its report.'
			: 'The report ends where ' +
				where +
				' These are the rows read before that; the totals line is left out, since its totals would be wrong. ' +
				'Choose the log again for its report.';
	if (result.read_failed && result.shorter)
		return ended_where(
			'the file has changed since it was chosen: it ended before the ' + count(result.size) + ' bytes it had then.',
		);
	if (result.read_failed && result.stalled)
		return ended_where(
			'the browser stopped giving the page the bytes of the file, and gave it none for longer than a disk or ' +
				'a network share that still works takes.',
		);
	if (result.read_failed && result.text === '') return 'No report: the file could not be read.';
	if (result.read_failed)
		return (
			'The file could not be read to its end. These are the rows read before that; ' +
			'the totals line is left out, since its totals would be wrong.'
		);
	if (result.size === 0 && unreadable)
		return (
			'No report: this is a folder, or a file that is no longer where it was chosen. A folder is not a log: ' +
			'choose the logs in it.'
		);
	if (result.size === 0) return 'No report: the file is empty, and a timing log starts with a header record.';
	if (result.text === '' && byte_order_mark.every((b, i) => first_bytes[i] === b))
		return (
			'No report: the file starts with a byte-order mark (the bytes EF BB BF, which some editors put at the ' +
			'start of a file they save as UTF-8), so its first line does not start with H. Save the log again ' +
			'without one (as "UTF-8" without "BOM", or as ANSI or plain text), then choose it again.'
		);
	if (result.text === '' && saved_as_utf_16(first_bytes))
		return (
			'No report: the file is saved as UTF-16 (which some editors call "Unicode"), two bytes to each ' +
			'character, so its first line does not start with H. Save the log again as ANSI, plain text or UTF-8 ' +
			'(without "BOM"), then choose it again.'
		);
	if (result.text === '')
		return 'No report: this is not a timing log. Its first line is not a header record (a line that starts with H).';
	return 'The report could not be made to its end (status ' + result.status + ').';
}

/**
 * Where a log ended before the end of its file, which the byte it ended at
 * tells, an empty line's line feed or a Ctrl-Z, and the line of the log
 * that it stands on, which an editor finds.
 * @param {Result} result
 * @param {LogBytes} log
 */
async function where_the_log_ends(result, log) {
	const at = result.bytes_taken - 1;
	let what = 'an empty line or a Ctrl-Z';
	try {
		const [last] = await log.bytes(at, at + 1);
		if (last === undefined) throw new Error('the file has no byte at ' + at);
		what = last === 26 ? 'a Ctrl-Z, which ends a DOS text file' : 'an empty line, which ends a log';
	} catch {
		// The browser would not read the byte: both are said.
	}
	let line = '';
	try {
		line = 'at line ' + count((await log.line_feeds(at)) + 1) + ' ';
	} catch {
		// Nor the line: it is not said.
	}
	return { what, line };
}

/**
 * What the status says of a report made to its end: where the log ended
 * before its file did, first, as a warning; then its size, a log without
 * tests, and a report longer than the page shows.
 * @param {Result} result
 * @param {number} shown_lines
 * @param {LogBytes} log
 */
export async function complete_message(result, shown_lines, log) {
	const left = result.size - result.bytes_taken;
	let message;
	if (left > 0) {
		const { what, line } = await where_the_log_ends(result, log);
		message =
			'The report ends early: ' +
			line +
			'the log has ' +
			what +
			', so the ' +
			count(left) +
			(left === 1 ? ' byte' : ' bytes') +
			' after it were not read. The report holds what comes before: ' +
			count(result.lines) +
			' lines.';
	} else {
		message = 'The report is complete: ' + count(result.lines) + ' lines.';
	}
	// A heading of four lines and the totals line: no test rows.
	if (result.lines === 5) message += ' The log holds no test records, so the report has no rows.';
	if (result.lines > shown_lines + 1)
		message +=
			' Only its first ' +
			count(shown_lines) +
			' lines and its totals line are shown here and printed; the saved file holds them all.';
	return message;
}

/**
 * The text the page shows and prints of a report, and its widest line:
 * its first lines and, past the lines shown, a line that says how many
 * are left out and a whole report's totals line.
 * @param {Result} result
 * @param {number} shown_lines
 */
export function shown_report(result, shown_lines) {
	let text = result.text;
	if (text !== '' && result.lines > shown_lines && result.status === 0) {
		const left_out = result.lines - shown_lines - 1;
		if (left_out > 0)
			text +=
				'[' +
				count(left_out) +
				(left_out === 1 ? ' line is' : ' lines are') +
				' left out here; the saved file holds them all.]\n';
		text += result.last_line + '\n';
	}
	let columns = 81;
	for (let start = 0; start < text.length;) {
		const line_feed = text.indexOf('\n', start);
		const end = line_feed === -1 ? text.length : line_feed;
		columns = Math.max(columns, end - start);
		start = end + 1;
	}
	return { text, columns };
}

/**
 * All that the page shows of a finished run: the report's text, its
 * status, whether that is a failure or a warning, and whether it offers
 * the report to print and to save.
 * @param {Result} result
 * @param {number} shown_lines
 * @param {LogBytes} log
 */
export async function result_view(result, shown_lines, log) {
	const { text, columns } = shown_report(result, shown_lines);
	const failed = result.status !== 0;
	let message;
	if (failed) {
		/** @type {Uint8Array} */
		let first_bytes = new Uint8Array(0);
		if (result.text === '' && result.size > 0 && !result.read_failed) {
			try {
				first_bytes = await log.bytes(0, byte_order_mark.length);
			} catch {
				// Without them the page says what it says of any other file.
			}
		}
		const unreadable = result.size === 0 && result.status !== 1 && !(await log.readable());
		message = no_report_message(result, first_bytes, unreadable);
	} else {
		message = await complete_message(result, shown_lines, log);
	}
	return {
		text,
		columns,
		print: text !== '',
		save: result.report_bytes > 0,
		failed,
		warning: !failed && result.size > result.bytes_taken,
		message,
	};
}
