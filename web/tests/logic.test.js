// What decides the page's bytes and words, without a browser: the
// worker's gathering of a report and its reading of a log, and what the
// page says of a finished run, each script loaded as the browser loads it.
// node --test web/tests/logic.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import child_process from 'node:child_process';
import { printed, gather_report } from '../worker/report.js';
import { one_at_a_time } from '../page/queue.js';
import { chooser_failed } from '../page/answers.js';
import { same_report, run_request } from '../shared/protocol.js';
import { line_feeds, log_bytes } from '../page/log-file.js';
import { check_report } from '../page/saves.js';
import { start_reading, read_from_slices } from '../worker/reading.js';
import { save_stream, read_as_file_takes } from '../worker/save-stream.js';
import { slice_size, slices_held, save_block_size } from '../shared/limits.js';
import { shown_name, report_name, no_report_message, complete_message, result_view } from '../page/messages.js';

// The same numbers every run.
/** @param {number} seed */
function random_sizes(seed) {
	let state = seed;
	return (/** @type {number} */ bound) => {
		state = (state * 1103515245 + 12345) % 2147483648;
		return 1 + (state % bound);
	};
}

/**
 * Hands bytes to a gatherer in writes of the sizes that size() gives,
 * each from a buffer of its own that is spoilt once the write has
 * returned, as the module's memory is by its next block.
 */
/**
 * @param {Uint8Array} bytes
 * @param {number} shown_lines
 * @param {number} keep_limit
 * @param {() => number} size
 */
function gathered(bytes, shown_lines, keep_limit, size) {
	const report = gather_report(shown_lines, keep_limit);
	for (let at = 0; at < bytes.length;) {
		const block = Uint8Array.from(bytes.subarray(at, at + size()));
		report.write(block);
		block.fill(0x41);
		at += block.length;
	}
	return report.finish();
}

test('each byte prints as code page 437 has it, and a control byte as nothing', () => {
	const all = Buffer.from(Array.from({ length: 256 }, (_, b) => b));
	const cp437 = child_process.execFileSync('iconv', ['-f', 'CP437', '-t', 'UTF-16LE'], { input: all });
	for (let b = 0; b < 256; b++) {
		const want = b < 0x20 || b === 0x7f ? 0 : cp437.readUInt16LE(2 * b);
		assert.equal(printed[b], want, `byte 0x${b.toString(16)}`);
	}
});

// A report's lines end at CR LF alone: a CR or an LF by itself is a control
// byte that prints nothing, and a line's high bytes print as code page 437.
test('the shown lines and the last line, whatever the sizes of the writes', () => {
	const lines = ['\x1b\x0f title', 'a\rb', 'c\nd', '\xa5\xc4\xb3 high', '', 'last  line'];
	const bytes = Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1');
	const text = (/** @type {string} */ line) =>
		[...Buffer.from(line, 'latin1')]
			.map((b) => printed[b])
			.filter((u) => u !== 0)
			.map((u) => String.fromCharCode(u))
			.join('');
	/** @type {[string, () => number][]} */
	const writes = [
		['one byte a write', () => 1],
		['the whole report in one write', () => bytes.length],
		['writes of 1 to 5 bytes', () => next_size(5)],
		['writes of 1 to 17 bytes', () => next_size(17)],
	];
	const next_size = random_sizes(7);
	for (const shown_lines of [0, 1, 3, lines.length, 100])
		for (const [name, size] of writes) {
			const got = gathered(bytes, shown_lines, 1 << 20, size);
			const where = `${shown_lines} shown, ${name}`;
			assert.equal(
				got.text,
				lines
					.slice(0, shown_lines)
					.map((line) => text(line) + '\n')
					.join(''),
				where,
			);
			assert.equal(got.last_line, text(lines[lines.length - 1]), where);
			assert.equal(got.report_bytes, bytes.length, where);
		}
	// Every split between the two bytes of each line end.
	for (let split = 1; split < bytes.length; split++) {
		const report = gather_report(2, 1 << 20);
		report.write(Uint8Array.from(bytes.subarray(0, split)));
		report.write(Uint8Array.from(bytes.subarray(split)));
		const got = report.finish();
		assert.equal(got.text, text(lines[0]) + '\n' + text(lines[1]) + '\n', `split at ${split}`);
	}
	// A report that does not end in a whole line has no last line.
	assert.equal(gathered(Buffer.from('a\r\nb'), 5, 100, () => 100).last_line, '');
});

test('a report is kept up to the limit, and not a byte past it', async () => {
	const limit = (1 << 22) + 3;
	/** @type {[number, boolean, number][]} */
	const cases = [
		[limit - 1, true, limit],
		[limit, true, limit],
		[limit + 1, false, limit],
		[(1 << 22) - 1, true, limit],
		[1 << 22, true, limit],
		[(1 << 22) + 1, true, limit],
		[0, true, limit],
		// With no limit, as for a download, reports longer than the parts
		// kept as they are: the rest go into a blob as they fill.
		[5 * (1 << 22), true, Infinity],
		[6 * (1 << 22) + 5, true, Infinity],
	];
	for (const [size, kept, keep_limit] of cases) {
		const bytes = new Uint8Array(size);
		// Bytes that do not repeat from one part to the next.
		for (let i = 0; i < size; i++) bytes[i] = Math.imul(i, 2654435761) >>> 24;
		const next_size = random_sizes(size + 1);
		const got = gathered(bytes, 0, keep_limit, () => next_size(1 << 20));
		assert.equal(got.report_bytes, size);
		if (!kept) {
			assert.equal(got.report, null, `${size} bytes`);
			continue;
		}
		const back = new Uint8Array(await /** @type {Blob} */ (got.report).arrayBuffer());
		assert.ok(Buffer.from(back).equals(Buffer.from(bytes)), `${size} bytes kept`);
	}
});

// A file as the page reads it for a worker: read(start, end) is a promise
// of the bytes from start to end, a task later; a slice that reaches
// fail_at fails. asked holds each slice asked for, and taken counts those
// that the reader has had, so that a test sees how far it reads ahead.
/**
 * @param {Uint8Array} bytes
 * @param {number} [fail_at]
 */
function fake_file(bytes, fail_at = Infinity) {
	/** @type {[number, number][]} */
	const asked = [];
	return {
		asked,
		read: (/** @type {number} */ start, /** @type {number} */ end) => {
			asked.push([start, end]);
			return new Promise((resolve, reject) =>
				setTimeout(() =>
					end > fail_at ? reject(new DOMException('gone', 'NotReadableError')) : resolve(bytes.slice(start, end)),
				),
			);
		},
	};
}

// Reads everything from read, into buffers of the sizes size gives; the
// bytes read, or the error that ended the reading. Before each read,
// ahead(bytes so far) may check how far the reader has asked.
/**
 * @param {(into: Uint8Array) => number | Promise<number>} read
 * @param {() => number} size
 * @param {(so_far: number) => void} [ahead]
 * @returns {Promise<{ bytes: Buffer, error?: any }>}
 */
async function read_all(read, size, ahead = () => {}) {
	const parts = [];
	let so_far = 0;
	for (;;) {
		ahead(so_far);
		const into = new Uint8Array(size());
		let count;
		try {
			count = await read(into);
		} catch (error) {
			return { bytes: Buffer.concat(parts), error };
		}
		if (count === 0) return { bytes: Buffer.concat(parts) };
		assert.ok(count > 0 && count <= into.length);
		parts.push(Buffer.from(into.subarray(0, count)));
		so_far += count;
	}
}

test('a log is read whole and in order, a slice at a time, never further ahead than the slices a run holds', async () => {
	const bytes = new Uint8Array(2 * slice_size + 100001);
	for (let i = 0; i < bytes.length; i++) bytes[i] = (i ^ (i >> 11)) & 0xff;
	// The page's slices, and slices smaller than the program's reads.
	for (const size_of_slice of [slice_size, 1000]) {
		const name = `slices of ${size_of_slice} bytes`;
		/** @type {number[]} */
		const progress = [];
		const state = start_reading(bytes.length, (position) => progress.push(position), 0);
		const file = fake_file(bytes);
		const next_size = random_sizes(3);
		// Where each slice given back started, and how far the program
		// had read by then.
		/** @type {[number, number][]} */
		const given_back = [];
		let slice_start = 0;
		const got = await read_all(
			read_from_slices(
				state,
				file.read,
				(slice) => {
					given_back.push([slice_start, state.position]);
					slice_start += slice.length;
				},
				size_of_slice,
			),
			() => next_size(1 << 20),
			(so_far) => {
				const [, end] = file.asked[file.asked.length - 1];
				assert.ok(end <= Math.min(bytes.length, so_far + slices_held * size_of_slice), `${name}: read too far ahead`);
			},
		);
		// Each slice but the last given back once, in order, and only once
		// the program had had all of its bytes.
		assert.equal(given_back.length, file.asked.length - 1, name);
		for (const [start, read_by_then] of given_back)
			assert.ok(read_by_then >= start + Math.min(size_of_slice, bytes.length - start), name);
		assert.equal(got.error, undefined, name);
		assert.ok(got.bytes.equals(Buffer.from(bytes)), `${name}: the bytes differ`);
		assert.equal(state.position, bytes.length, name);
		assert.equal(state.shorter, false, name);
		assert.equal(progress[progress.length - 1], bytes.length, name);
		// Each byte asked for once, in order, and none past the end.
		assert.deepEqual(
			file.asked,
			Array.from({ length: Math.ceil(bytes.length / size_of_slice) }, (_, k) => [
				k * size_of_slice,
				Math.min((k + 1) * size_of_slice, bytes.length),
			]),
			name,
		);
	}
	// An empty file is at its end at once, and asks for nothing.
	const empty = fake_file(new Uint8Array(0));
	assert.equal(
		await read_from_slices(
			start_reading(0, () => {}),
			empty.read,
		)(new Uint8Array(10)),
		0,
	);
	assert.deepEqual(empty.asked, []);
});

test('a slice that fails fails the read that wants it, and a file that ends before its size has changed', async () => {
	const bytes = new Uint8Array(slice_size + 10).fill(0x54);
	for (const fail_at of [0, slice_size + 1]) {
		const state = start_reading(bytes.length, () => {});
		const got = await read_all(read_from_slices(state, fake_file(bytes, fail_at).read), () => 1 << 20);
		const where = `failing at ${fail_at}`;
		assert.equal(got.error?.name, 'NotReadableError', where);
		assert.equal(got.bytes.length, fail_at === 0 ? 0 : slice_size, where);
		assert.equal(state.shorter, false, where);
	}
	// A slice asked for ahead that fails is no failure where no read
	// wants it: the program stopped before.
	const state = start_reading(bytes.length, () => {});
	const read = read_from_slices(state, fake_file(bytes, slice_size + 1).read);
	assert.equal(await read(new Uint8Array(100)), 100);
	await new Promise((resolve) => setTimeout(resolve, 1));
	// A file that ends before the size it had when it was chosen has
	// changed since: a failed read, and said so, whether it ends within
	// a slice or at a slice's start.
	for (const [size, holds] of [
		[10, 5],
		[2 * slice_size, slice_size],
	]) {
		const shorter = start_reading(size, () => {});
		const got = await read_all(read_from_slices(shorter, fake_file(bytes.subarray(0, holds)).read), () => 1 << 20);
		assert.equal(got.bytes.length, holds, `${holds} of ${size}`);
		assert.match(String(got.error), /ended before its size/);
		assert.equal(shorter.shorter, true);
	}
	// A slice that comes back short in the middle of the file, as the file
	// changes under it, is no place for the next slice's bytes to follow.
	const changing = fake_file(bytes);
	/** @param {number} start @param {number} end */
	const short_first = (start, end) => changing.read(start, start === 0 ? 5 : end);
	const short = start_reading(3000, () => {});
	const got = await read_all(
		read_from_slices(short, short_first, () => {}, 1000),
		() => 100,
	);
	assert.equal(got.bytes.length, 5);
	assert.match(String(got.error), /ended before its size/);
	assert.equal(short.shorter, true);
});

test(
	'a slice that does not come in time fails the read that waits for it, and the reading is stalled',
	{ timeout: 10000 },
	async () => {
		const bytes = new Uint8Array(3 * 1000 + 10).fill(0x45);
		const file = fake_file(bytes);
		// The third slice never comes; the first two come at once.
		/** @param {number} start @param {number} end */
		const read_slice = (start, end) => (start < 2000 ? file.read(start, end) : new Promise(() => {}));
		const state = start_reading(bytes.length, () => {});
		const started = Date.now();
		const got = await read_all(
			read_from_slices(state, read_slice, () => {}, 1000, 50),
			() => 100,
		);
		assert.equal(got.bytes.length, 2000);
		assert.equal(got.error?.name, 'TimeoutError');
		assert.equal(state.stalled, true);
		assert.equal(state.shorter, false);
		assert.ok(Date.now() - started >= 50);
		// A slice that comes late, but within the wait, is no stall.
		const slow = start_reading(bytes.length, () => {});
		/** @param {number} start @param {number} end */
		const late_slice = (start, end) =>
			new Promise((resolve) => setTimeout(resolve, 20)).then(() => file.read(start, end));
		const slow_got = await read_all(
			read_from_slices(slow, late_slice, () => {}, 1000, 200),
			() => 100,
		);
		assert.equal(slow_got.error, undefined);
		assert.equal(slow_got.bytes.length, bytes.length);
		assert.equal(slow.stalled, false);
	},
);

test('a name shows every character that would not show as itself', () => {
	for (const [name, shown] of [
		['run3.exp', 'run3.exp'],
		['report\u202egpj.exp', 'report[U+202E]gpj.exp'],
		['a\u200bb\u2066c\u2069\ufeff.exp', 'a[U+200B]b[U+2066]c[U+2069][U+FEFF].exp'],
		['tab\there\nand\u2028line', 'tab[U+0009]here[U+000A]and[U+2028]line'],
		['\u00e9t\u00e9 \u03b1\u03b2 \ud83d\ude00.exp', '\u00e9t\u00e9 \u03b1\u03b2 \ud83d\ude00.exp'],
	])
		assert.equal(shown_name(name), shown, JSON.stringify(name));
});

test('the name a report is saved under is the one the browser saves: it fits every file system, with no character one refuses, and starts with no dot or space', () => {
	const utf8 = (/** @type {string} */ text) => Buffer.byteLength(text, 'utf8');
	for (const [log, saved] of [
		['run3.exp', 'run3.prn'],
		['RUN3.EXP', 'RUN3.prn'],
		['a.b.exp', 'a.b.prn'],
		['noext', 'noext.prn'],
		['.exp', 'exp.prn'],
		['..hidden.exp', 'hidden.prn'],
		[' leading space.exp', 'leading space.prn'],
		['. .x.exp', 'x.prn'],
		['<b>bold<i>.exp', '_b_bold_i_.prn'],
		['a:b"c/d\\e|f?g*h.exp', 'a_b_c_d_e_f_g_h.prn'],
		['_x.exp', '_x.prn'],
		['. .exp', 'report.prn'],
		['ctl\u0001.exp', 'ctl[U+0001].prn'],
		['trailing.', 'trailing.prn'],
		['...', 'report.prn'],
		['..', 'report.prn'],
		['.', 'report.prn'],
		['report\u202egpj.exp', 'report[U+202E]gpj.prn'],
		['x'.repeat(236) + '.exp', 'x'.repeat(236) + '.prn'],
	])
		assert.equal(report_name(log), saved, JSON.stringify(log));
	// Longer names lose their middle, whole characters at a time, and keep
	// both ends and .prn.
	for (const stem of [
		'x'.repeat(237),
		'a'.repeat(150) + 'b'.repeat(150),
		'\u00e9'.repeat(300),
		'\ud83d\ude00'.repeat(100),
		'y'.repeat(5000),
	]) {
		const saved = report_name(stem + '.exp');
		assert.ok(utf8(saved) <= 240 && utf8(saved) >= 236, `${utf8(saved)} bytes`);
		assert.ok(saved.includes('\u2026'), saved);
		assert.ok(saved.endsWith(Array.from(stem).pop() + '.prn'), saved);
		assert.equal(Array.from(saved)[0], Array.from(stem)[0]);
		// No character cut in half: a lone surrogate would not survive UTF-8.
		assert.equal(Buffer.from(saved, 'utf8').toString('utf8'), saved);
	}
	const halves = report_name('a'.repeat(150) + 'b'.repeat(150) + '.exp');
	assert.match(halves, /^a+\u2026b+\.prn$/);
});

// A finished run as the worker gives it, with what a case changes.
/**
 * @param {Partial<import('../shared/protocol.js').Result>} changes
 * @returns {import('../shared/protocol.js').Result}
 */
const result = (changes) => ({
	status: 0,
	read_failed: false,
	size: 100,
	bytes_taken: 100,
	report: null,
	report_bytes: 400,
	text: 'heading\n',
	lines: 7,
	last_line: 'totals',
	digest: '0123456789abcdef',
	...changes,
});
// A log the page cannot read again, and one that it can.
const unreadable = {
	bytes: () => Promise.reject(new DOMException('gone', 'NotReadableError')),
	line_feeds: () => Promise.reject(new DOMException('gone', 'NotReadableError')),
	readable: async () => false,
};
/**
 * @param {string} text
 * @returns {import('../page/messages.js').LogBytes}
 */
const readable = (text) => {
	const bytes = Buffer.from(text, 'latin1');
	return {
		bytes: async (start, end) => new Uint8Array(bytes.subarray(start, end)),
		line_feeds: async (end) => [...bytes.subarray(0, end)].filter((b) => b === 10).length,
		readable: async () => true,
	};
};
// Its byte, but not its lines.
const byte_only = (/** @type {string} */ text) => ({ ...readable(text), line_feeds: unreadable.line_feeds });

test('what the page says of a report, and what it offers', async () => {
	const empty_line = 'H a\r\nT  1 0000 0100\r\n\r\nT  2 0000 0100\r\n';
	const ctrl_z = 'H a\r\nT  1 0000 0100\r\n\x1aT  2 0000 0100\r\n';
	/** @type {[object, any, string][]} */
	const cases = [
		[{}, unreadable, 'The report is complete: 7 lines.'],
		[
			{ lines: 5 },
			unreadable,
			'The report is complete: 5 lines. The log holds no test records, so the report has no rows.',
		],
		[
			{ size: 39, bytes_taken: 23, lines: 6 },
			readable(empty_line),
			'The report ends early: at line 3 the log has an empty line, which ends a log, so the 16 bytes after it ' +
				'were not read. The report holds what comes before: 6 lines.',
		],
		[
			{ size: 24, bytes_taken: 23, lines: 6 },
			readable(empty_line),
			'The report ends early: at line 3 the log has an empty line, which ends a log, so the 1 byte after it ' +
				'were not read. The report holds what comes before: 6 lines.',
		],
		[
			{ size: 38, bytes_taken: 22, lines: 6 },
			readable(ctrl_z),
			'The report ends early: at line 3 the log has a Ctrl-Z, which ends a DOS text file, so the 16 bytes ' +
				'after it were not read. The report holds what comes before: 6 lines.',
		],
		[
			{ size: 38, bytes_taken: 22, lines: 6 },
			byte_only(ctrl_z),
			'The report ends early: the log has a Ctrl-Z, which ends a DOS text file, so the 16 bytes after it ' +
				'were not read. The report holds what comes before: 6 lines.',
		],
		[
			{ bytes_taken: 40 },
			unreadable,
			'The report ends early: the log has an empty line or a Ctrl-Z, so the 60 bytes after it were not read. ' +
				'The report holds what comes before: 7 lines.',
		],
		[
			{ lines: 20002 },
			unreadable,
			'The report is complete: 20,002 lines. Only its first 20,000 lines and its totals line are shown here ' +
				'and printed; the saved file holds them all.',
		],
		[{ lines: 20001 }, unreadable, 'The report is complete: 20,001 lines.'],
	];
	for (const [changes, log, message] of cases) {
		const run = result(changes);
		assert.equal(await complete_message(run, 20000, log), message);
		const view = await result_view(run, 20000, log);
		assert.equal(view.message, message);
		assert.equal(view.failed, false, message);
		assert.equal(view.warning, run.size > run.bytes_taken, message);
		assert.equal(view.print, true, message);
		assert.equal(view.save, true, message);
	}
});

test('what the page says where there is no whole report', async () => {
	/** @type {[object, string, boolean][]} */
	const cases = [
		[{ status: 1, text: '', report_bytes: 0 }, 'No report: no log was named.', false],
		[{ status: 255, read_failed: true, text: '', report_bytes: 0 }, 'No report: the file could not be read.', false],
		[
			{ status: 255, read_failed: true },
			'The file could not be read to its end. These are the rows read before that; the totals line is left out, ' +
				'since its totals would be wrong.',
			true,
		],
		[
			{ status: 255, read_failed: true, shorter: true, size: 1234, text: '', report_bytes: 0 },
			'No report: the file has changed since it was chosen: it ended before the 1,234 bytes it had then. ' +
				'Choose the log again for its report.',
			false,
		],
		[
			{ status: 255, read_failed: true, shorter: true, size: 1234 },
			'The report ends where the file has changed since it was chosen: it ended before the 1,234 bytes it had ' +
				'then. These are the rows read before that; the totals line is left out, since its totals would be ' +
				'wrong. Choose the log again for its report.',
			true,
		],
		[
			{ status: 255, read_failed: true, stalled: true, text: '', report_bytes: 0 },
			'No report: the browser stopped giving the page the bytes of the file, and gave it none for longer ' +
				'than a disk or a network share that still works takes. Choose the log again for its report.',
			false,
		],
		[
			{ status: 255, read_failed: true, stalled: true },
			'The report ends where the browser stopped giving the page the bytes of the file, and gave it none for ' +
				'longer than a disk or a network share that still works takes. These are the rows read before that; ' +
				'the totals line is left out, since its totals would be wrong. Choose the log again for its report.',
			true,
		],
		[
			{ status: 255, size: 0, text: '', report_bytes: 0 },
			'No report: the file is empty, and a timing log starts with a header record.',
			false,
		],
		[
			{ status: 255, text: '', report_bytes: 0 },
			'No report: this is not a timing log. Its first line is not a header record (a line that starts with H).',
			false,
		],
		[{ status: 255 }, 'The report could not be made to its end (status 255).', true],
	];
	for (const [changes, message, print] of cases) {
		const run = result(changes);
		assert.equal(no_report_message(run), message);
		const view = await result_view(run, 20000, readable('x'.repeat(100)));
		assert.equal(view.message, message);
		assert.equal(view.failed, true, message);
		assert.equal(view.warning, false, message);
		assert.equal(view.print, print, message);
		assert.equal(view.save, print, message);
	}
});

test('a log saved with a byte-order mark, or as UTF-16, is said to be, and how to save it as a log', async () => {
	const bom =
		'No report: the file starts with a byte-order mark (the bytes EF BB BF, which some editors put at the start ' +
		'of a file they save as UTF-8), so its first line does not start with H. Save the log again without one ' +
		'(as "UTF-8" without "BOM", or as ANSI or plain text), then choose it again.';
	const utf_16 =
		'No report: the file is saved as UTF-16 (which some editors call "Unicode"), two bytes to each character, ' +
		'so its first line does not start with H. Save the log again as ANSI, plain text or UTF-8 (without "BOM"), ' +
		'then choose it again.';
	const not_a_log =
		'No report: this is not a timing log. Its first line is not a header record (a line that starts with H).';
	const run = result({ status: 255, text: '', report_bytes: 0 });
	/** @type {[import('../page/messages.js').LogBytes, string][]} */
	const cases = [
		[readable('\xef\xbb\xbfH Run 3\r\nT  1 0000 0100\r\n'), bom],
		[readable('\xef\xbb\xbf'), bom],
		[readable('\xef\xbbH'), not_a_log],
		[readable('H\xef\xbb\xbf'), not_a_log],
		[readable('\xff\xfeH\0 \0R\0'), utf_16],
		[readable('\xfe\xff\0H\0 \0R'), utf_16],
		[readable('\0H\0 \0R'), utf_16],
		[readable('\xff'), not_a_log],
		[readable('\0\0\0H'), not_a_log],
		[unreadable, not_a_log],
	];
	for (const [log, message] of cases) assert.equal((await result_view(run, 20000, log)).message, message);
});

test('a file of no bytes is empty, or, where it cannot be read, a folder', async () => {
	const run = result({ status: 255, text: '', report_bytes: 0, size: 0, bytes_taken: 0 });
	assert.equal(
		(await result_view(run, 20000, readable(''))).message,
		'No report: the file is empty, and a timing log starts with a header record.',
	);
	assert.equal(
		(await result_view(run, 20000, unreadable)).message,
		'No report: this is a folder, or a file that is no longer where it was chosen. A folder is not a log: ' +
			'choose the logs in it.',
	);
});

test('the text shown: a long whole report ends in its totals line, a cut one does not', async () => {
	const text = 'row\n'.repeat(20000);
	const whole = await result_view(result({ text, lines: 20005 }), 20000, unreadable);
	assert.equal(whole.text, text + '[4 lines are left out here; the saved file holds them all.]\ntotals\n');
	const one_left = await result_view(result({ text, lines: 20002 }), 20000, unreadable);
	assert.equal(one_left.text, text + '[1 line is left out here; the saved file holds them all.]\ntotals\n');
	const all_but_totals = await result_view(result({ text, lines: 20001 }), 20000, unreadable);
	assert.equal(all_but_totals.text, text + 'totals\n');
	// A log that could not be read to its end: its last line is a row, not
	// its totals.
	const cut = await result_view(
		result({ status: 255, read_failed: true, text, lines: 25000, last_line: 'a row' }),
		20000,
		unreadable,
	);
	assert.equal(cut.text, text);
	assert.equal(cut.columns, 81);
	assert.equal((await result_view(result({ text: 'x'.repeat(90) + '\n' }), 20000, unreadable)).columns, 90);
});

test('events are taken one at a time: one fed while the step before is carried out waits for it', () => {
	/** @type {string[]} */
	const taken = [];
	/** @type {(event: number) => void} */
	const feed = one_at_a_time((event) => {
		taken.push('take ' + event);
		// Effects that answer at once: two during one step, taken in the
		// order they came, and one during a step that was waiting.
		if (event === 1) {
			feed(2);
			feed(3);
		}
		if (event === 2) feed(4);
		taken.push('done ' + event);
	});
	feed(1);
	assert.deepEqual(taken, ['take 1', 'done 1', 'take 2', 'done 2', 'take 3', 'done 3', 'take 4', 'done 4']);
	// A step that throws leaves the feed able to take the next event.
	const failing = one_at_a_time((/** @type {number} */ event) => {
		taken.push('take ' + event);
		if (event === 5) throw new Error('a step failed');
	});
	assert.throws(() => failing(5));
	failing(6);
	assert.deepEqual(taken.slice(-2), ['take 5', 'take 6']);
});

test("the chooser's failures as the events of a report's life", () => {
	/** @type {[string, 'choosing' | 'opening', string][]} */
	const failures = [
		['AbortError', 'choosing', 'not_chosen'],
		['SecurityError', 'choosing', 'no_chooser'],
		['NotAllowedError', 'choosing', 'no_chooser'],
		['AbortError', 'opening', 'no_chooser'],
		['NotAllowedError', 'opening', 'no_chooser'],
	];
	for (const [error, when, type] of failures)
		assert.deepEqual(chooser_failed(4, error, when), { type, run: 4 }, error + ' ' + when);
});

test('a report made again is the one shown only where its status, size, lines and digest all are', () => {
	const shown = { status: 0, report_bytes: 1000, lines: 20, digest: '00000000000000a1' };
	assert.equal(same_report(shown, { ...shown }), true);
	// A read that fails after the last byte leaves the digest as it was
	// and the status not: each field decides on its own.
	for (const [field, other] of Object.entries({
		status: 255,
		report_bytes: 999,
		lines: 19,
		digest: '00000000000000a2',
	}))
		assert.equal(same_report(shown, { ...shown, [field]: other }), false, field);
});

test("the line feeds before an offset of a log's file, read a part at a time", async () => {
	const text = 'H a\nT  1 0000 0100\n\nT  2 0100 0200\r\n';
	// A file whose stream gives it in parts that split its lines.
	const file = new Blob(['H a\nT  1', ' 0000 0100\n', '\nT  2 0100 0200\r\n']);
	for (let end = 0; end <= text.length; end++)
		assert.equal(await line_feeds(file, end), text.slice(0, end).split('\n').length - 1, 'before ' + end);
	const log = log_bytes(file);
	assert.deepEqual([...(await log.bytes(19, 21))], [0x0a, 0x54]);
	assert.equal(await log.readable(), true);
});

test('a kept report is read back at its last byte before it is downloaded, and a failure said', async () => {
	for (const fails of [false, true]) {
		/** @type {number[]} */
		const asked = [];
		const report = /** @type {Blob} */ (
			/** @type {unknown} */ ({
				size: 3000,
				slice: (/** @type {number} */ start) => {
					asked.push(start);
					return {
						arrayBuffer: () =>
							fails && start === 2999
								? Promise.reject(new DOMException('too large', 'NotReadableError'))
								: Promise.resolve(new ArrayBuffer(3000 - start)),
					};
				},
			})
		);
		/** @type {import('../page/life.js').Event[]} */
		const events = [];
		await check_report(3, (event) => events.push(event), report);
		assert.deepEqual(asked, [2999]);
		assert.deepEqual(
			events,
			fails ? [{ type: 'check_failed', run: 3, error: 'NotReadableError', size: 3000 }] : [{ type: 'checked', run: 3 }],
		);
	}
});

test('a log is run at the size it had when it was chosen, whatever its file says when its turn comes', () => {
	const module_bytes = new Uint8Array(4);
	// WebKit's File gives its size anew: here the log has grown since.
	const chosen = { file: { name: 'run3.exp', size: 2000 }, size: 1000 };
	const request = run_request(chosen, module_bytes, 77);
	assert.equal(request.size, 1000);
	assert.equal(request.name, 'run3.exp');
	assert.equal(request.keep_limit, 77);
	assert.equal(request.module_bytes, module_bytes);
});

test("a Save's program reads on only once the chosen file has taken what it wrote", async () => {
	/** @type {() => void} */
	let let_write = () => {};
	const slow_file = new WritableStream({
		write: () =>
			new Promise((resolve) => {
				let_write = () => resolve(undefined);
			}),
	});
	const saving = save_stream(slow_file);
	/** @type {number[]} */
	const reads = [];
	const read = read_as_file_takes(saving, async (into) => {
		reads.push(into.length);
		return into.length;
	});
	// A whole block goes to the file, which takes its time.
	saving.write(new Uint8Array(save_block_size));
	const pending = read(new Uint8Array(10));
	await new Promise((resolve) => setTimeout(resolve, 5));
	assert.deepEqual(reads, [], 'no read while the file takes the block');
	let_write();
	assert.equal(await pending, 10);
	assert.deepEqual(reads, [10]);
});
