// What the page's tests share, whichever browser runs them: the Linux
// build's reports to hold the page to, the text a printer prints, what a
// section shows and saves, and a PDF's sheets.
import assert from 'node:assert/strict';
import child_process from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

/**
 * The setting that run-page-tests gives in the environment variable name.
 * @param {string} name
 */
function setting(name) {
	const value = process.env[name];
	if (value === undefined || value === '') throw new Error(name + ' is not set: run-page-tests sets it');
	return value;
}

const linux = path.resolve(setting('TOLVANER_LINUX'));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvaner-page-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

// The Linux build's report and status for a log's bytes, under the name
// that the page gives the program.
/**
 * @param {Uint8Array} bytes
 * @param {string} [name]
 */
function linux_report(bytes, name = 'log.exp') {
	const folder = fs.mkdtempSync(path.join(scratch, 'linux-'));
	fs.writeFileSync(path.join(folder, name), bytes);
	const run = child_process.spawnSync(linux, [name], { cwd: folder, maxBuffer: 1 << 30 });
	fs.rmSync(folder, { recursive: true });
	return { report: run.stdout, status: run.status };
}

// The report as a printer that follows ESC/P prints it, worked out apart
// from the page: code page 437 by iconv, CR LF a line break, every other
// control byte nothing.
/** @param {Uint8Array} report */
function printed_text(report) {
	const text = child_process.execFileSync('iconv', ['-f', 'CP437', '-t', 'UTF-8'], {
		input: report,
		maxBuffer: 1 << 30,
	});
	// The control bytes are what a printer leaves out.
	// eslint-disable-next-line no-control-regex
	const controls = /[\u0000-\u0009\u000b-\u001f\u007f]/g;
	return text.toString('utf8').replace(/\r\n/g, '\n').replace(controls, '');
}

// The page shows and prints a whole report's first 20,000 lines, then a
// line that says how many are left out, then its totals line.
/** @param {string} text */
function shown_text(text) {
	const lines = text.split('\n');
	const total = lines.length - 1;
	if (total <= 20001) return text;
	const left_out = total - 20000 - 1;
	return (
		lines.slice(0, 20000).join('\n') +
		'\n' +
		`[${left_out.toLocaleString('en')} ${left_out === 1 ? 'line is' : 'lines are'} left out here; the saved file holds them all.]\n` +
		lines[total - 1] +
		'\n'
	);
}

// In the page: what each section from the first'th on shows, its status
// and its report's text, the bytes its Save gives, in base64 (null when
// it has none), and whether it is set apart as a warning.
// The page's downloads are caught where it makes them, its blob's URL and
// its link's click, so that no file is written.
/** @param {number} first */
async function sections_in_page(first) {
	if (!window.caught_saves) {
		window.caught_saves = [];
		const create = URL.createObjectURL;
		URL.createObjectURL = (blob) => {
			window.caught_saves.push(/** @type {Blob} */ (blob));
			return create(blob);
		};
		HTMLAnchorElement.prototype.click = function () {
			window.caught_names = (window.caught_names || []).concat(this.download);
		};
	}
	const result = [];
	const all = [...document.querySelectorAll('section.log')].slice(first);
	for (const section of all) {
		const save = /** @type {HTMLButtonElement} */ (section.querySelector('.save'));
		let saved = null;
		if (!save.hidden) {
			// A report too large to keep is made again, and is not saved
			// when the log has changed since.
			const before = window.caught_saves.length;
			const status = /** @type {HTMLElement} */ (section.querySelector('.status'));
			save.click();
			while (
				window.caught_saves.length === before &&
				!/The report was not saved: the log has changed/.test(status.textContent || '')
			)
				await new Promise((resolve) => setTimeout(resolve, 10));
			const blob = window.caught_saves[before] || new Blob([]);
			const bytes = new Uint8Array(await blob.arrayBuffer());
			let binary = '';
			for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
			saved = btoa(binary);
		}
		result.push({
			name: section.querySelector('h2')?.textContent ?? '',
			status: section.querySelector('.status')?.textContent ?? '',
			text: section.querySelector('pre.report')?.textContent ?? '',
			saved,
			// Set apart, as a log that stopped before its file's end is.
			warning: section.classList.contains('warning'),
		});
	}
	return result;
}

// In the page: counts, in window.workers, the page's workers alive now,
// the most that were alive at once, and all that it started, from now on.
// Worker is replaced once, best before the page's first worker: a page of
// WebKit's that had run many logs once went on calling the Worker it knew.
function count_workers_in_page() {
	window.workers = { live: 0, most: 0, started: 0 };
	if (window.Worker.name === 'CountedWorker') return;
	window.Worker = class CountedWorker extends window.Worker {
		/** @param {string | URL} url */
		constructor(url) {
			super(url);
			window.workers.started++;
			window.workers.most = Math.max(window.workers.most, ++window.workers.live);
		}
		terminate() {
			window.workers.live--;
			super.terminate();
		}
	};
}

/** @returns {string[]} */
function logs_to_run() {
	const logs = [];
	for (const folder of (process.env.TOLVANER_LOGS || '').split(':').filter((f) => f !== ''))
		for (const name of fs.readdirSync(folder).sort()) logs.push(path.join(folder, name));
	return logs;
}

// Each page of a PDF as text, its lines with their blanks run together:
// pdftotext lays out the columns again, and only the words' order and the
// lines they are on matter here.
/** @param {string} pdf */
function pdf_pages(pdf) {
	const info = /^Pages:\s+(\d+)/m.exec(child_process.execFileSync('pdfinfo', [pdf]).toString());
	assert.ok(info, pdf + ' has a count of pages');
	const pages = Number(info[1]);
	const result = [];
	for (let p = 1; p <= pages; p++) {
		const text = child_process
			.execFileSync('pdftotext', ['-layout', '-f', String(p), '-l', String(p), pdf, '-'])
			.toString();
		result.push(
			text
				.split('\n')
				.map((line) => line.trim().replace(/\s+/g, ' '))
				.filter((line) => line !== '' && line !== '\f'),
		);
	}
	return result;
}

// The pitch of a PDF's first sheet: the width of its scale, the one word
// of 61 characters "0----+----1...6", over its characters, in points.
/** @param {string} pdf */
function characters_per_inch(pdf) {
	const boxes = child_process.execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-']).toString();
	const scale =
		/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">0(-{4}\+-{4}\d){5}-{4}\+-{4}6<\/word>/.exec(
			boxes,
		);
	assert.ok(scale, 'the scale is on the first sheet');
	return 72 / ((Number(scale[2]) - Number(scale[1])) / 61);
}

// axe-core's script, which accessibility_in_page puts in the page.
const axe_source = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// In the page: what axe-core finds, best practices included, each rule
// broken with the elements that break it; none is what a page should have.
/** @param {string} source */
async function accessibility_in_page(source) {
	if (!window.axe) {
		const script = document.createElement('script');
		script.textContent = source;
		document.head.append(script);
	}
	const results = await /** @type {NonNullable<Window['axe']>} */ (window.axe).run(document);
	return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// In the page, before a long report is shown: each block of its lines
// that the browser lays out or stops laying out, as it says.
function watch_layout_in_page() {
	window.laid_out = new Map();
	document.addEventListener(
		'contentvisibilityautostatechange',
		(event) =>
			window.laid_out.set(event.target, !(/** @type {ContentVisibilityAutoStateChangeEvent} */ (event).skipped)),
		true,
	);
}

// In the page, once the report is shown: which of its blocks of lines are
// laid out, at the top of the page and then at the report's end, and the
// page's height as its end is scrolled to, a block at a time.
async function layout_in_page() {
	const blocks = [...document.querySelectorAll('pre.report .lines')];
	const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
	const laid_out = () => blocks.flatMap((block, i) => (window.laid_out.get(block) ? [i] : []));
	await frame();
	const top = laid_out();
	const heights = new Set([document.documentElement.scrollHeight]);
	for (const block of blocks) {
		block.scrollIntoView();
		await frame();
		heights.add(document.documentElement.scrollHeight);
	}
	return {
		blocks: blocks.length,
		top,
		end: laid_out(),
		heights: [...heights],
		text: blocks.map((block) => block.textContent).join(''),
	};
}

// A log of 25,000 tests, and the text that the page shows of its report.
function many_tests_log() {
	let log = 'H twenty-five thousand tests\r\n';
	for (let t = 1; t <= 25000; t++)
		log += `T ${String(t % 100).padStart(2)} 0000 ${String((t * 37) % 9999).padStart(4, '0')}\r\n`;
	const bytes = Buffer.from(log);
	return { bytes, text: shown_text(printed_text(linux_report(bytes).report)) };
}

// A long report is whole on the page, to find and to print, but only the
// blocks of it near the screen are laid out, and scrolling through it
// moves nothing: a block not laid out takes the room of its lines.
/**
 * @param {Awaited<ReturnType<typeof layout_in_page>>} layout
 * @param {string} want_text
 * @param {string} where
 */
function check_layout(layout, want_text, where) {
	assert.equal(layout.text, want_text, `${where}: the report's text`);
	assert.ok(layout.blocks >= 200, `${where}: ${layout.blocks} blocks of lines`);
	assert.ok(layout.top.includes(0) && layout.top.length <= 3, `${where}: laid out at the top: ${layout.top}`);
	assert.ok(
		layout.end.includes(layout.blocks - 1) && !layout.end.includes(0) && layout.end.length <= 3,
		`${where}: laid out at the end: ${layout.end}`,
	);
	assert.equal(layout.heights.length, 1, `${where}: the page's heights while scrolled: ${layout.heights}`);
}

const words = (/** @type {string} */ text) =>
	text
		.split('\n')
		.map((line) => line.trim().replace(/\s+/g, ' '))
		.filter((line) => line !== '');

// In the page: a choice of file to save in that answers as the test has
// it, window.answer: 'chosen' (a file that takes the report and counts
// its blocks), 'cancelled', 'refused', or 'full' (a file that fails at
// its third block).
function choose_files_in_page() {
	window.chosen = { names: [], blocks: [], largest: 0, closed: false, aborted: false };
	window.showSaveFilePicker = async (options) => {
		const chosen = window.chosen;
		chosen.names.push(options.suggestedName);
		if (window.answer === 'cancelled') throw new DOMException('The user aborted a request.', 'AbortError');
		if (window.answer === 'refused') throw new DOMException('Not allowed here.', 'SecurityError');
		const full = window.answer === 'full';
		return {
			name: 'chosen.prn',
			createWritable: async () =>
				/** @type {WritableStream<Uint8Array<ArrayBuffer>>} */ (
					new WritableStream({
						write(block) {
							if (full && chosen.blocks.length === 2) throw new DOMException('The disk is full.', 'QuotaExceededError');
							chosen.blocks.push(new Blob([block]));
							chosen.largest = Math.max(chosen.largest, block.byteLength);
						},
						close() {
							chosen.closed = true;
						},
						abort() {
							chosen.aborted = true;
						},
					})
				),
		};
	};
}

// In the page, after choose_files_in_page: what the chosen file does as it
// closes, by at_close. 'held': it waits until window.let_close() lets it.
// 'cancelled': the last report's Cancel is pressed first, though the
// section no longer offers it, as a click that was on its way, and
// window.cancel_offered says whether it was offered.
/** @param {string} at_close 'held' or 'cancelled' */
function closing_in_page(at_close) {
	window.answer = 'chosen';
	window.cancel_offered = [];
	const pick = /** @type {NonNullable<Window['showSaveFilePicker']>} */ (window.showSaveFilePicker);
	window.showSaveFilePicker = async (options) => {
		const handle = await pick(options);
		return {
			name: handle.name,
			async createWritable() {
				const file = await handle.createWritable();
				const writer = file.getWriter();
				return new WritableStream({
					write: (block) => writer.write(block),
					close() {
						if (at_close === 'held')
							return new Promise((resolve) => {
								window.let_close = () => resolve(writer.close());
							});
						const cancel = /** @type {HTMLElement} */ (document.querySelector('section.log:last-child .cancel'));
						window.cancel_offered.push(!cancel.hidden);
						cancel.click();
						return writer.close();
					},
					abort: (reason) => writer.abort(reason),
				});
			},
		};
	};
}

// In the page: which report holds the keyboard's focus, from 0 (-1 for
// none), and on which of its controls.
function focused_in_page() {
	const all = [...document.querySelectorAll('section.log')];
	const at = all.findIndex((s) => s.contains(document.activeElement));
	return at + ' ' + document.activeElement?.className;
}

// In the page: its reads of a file counted while they are under way, in
// window.reads_under_way by their sizes, and its downloads caught and let
// go, counted in window.downloads, for runs and Saves that go on over one
// another.
function overlap_in_page() {
	window.reads_under_way = [];
	window.downloads = 0;
	const whole = Blob.prototype.arrayBuffer;
	Blob.prototype.arrayBuffer = function () {
		const read = whole.call(this);
		const size = this.size;
		window.reads_under_way.push(size);
		const settled = () => window.reads_under_way.splice(window.reads_under_way.indexOf(size), 1);
		read.then(settled, settled);
		return read;
	};
	// Each download's report goes at once, as once a browser has saved it:
	// the browser holds only so many large blobs.
	HTMLAnchorElement.prototype.click = function () {
		window.downloads++;
		URL.revokeObjectURL(this.href);
	};
}

// In the page: Save pressed on the first two reports, at once.
function save_first_two_in_page() {
	for (const section of [...document.querySelectorAll('section.log')].slice(0, 2))
		/** @type {HTMLButtonElement} */ (section.querySelector('.save')).click();
}

// In the page: where each report stands, the page's reads under way, and
// its downloads so far.
function overlap_state_in_page() {
	const sections = [...document.querySelectorAll('section.log')].map(
		(s) => /** @type {HTMLElement} */ (s).dataset.state + ': ' + s.querySelector('.status')?.textContent,
	);
	return { sections, reads_under_way: window.reads_under_way, downloads: window.downloads };
}

// What the page says of a file that Linux prints no report of: that it is
// no log, empty, or saved in a way that no log is.
const no_report_of_a_file =
	/^No report: (this is not a timing log|the file is empty|the file starts with a byte-order mark|the file is saved as UTF-16)/;

export {
	closing_in_page,
	focused_in_page,
	overlap_in_page,
	save_first_two_in_page,
	overlap_state_in_page,
	no_report_of_a_file,
	choose_files_in_page,
	setting,
	axe_source,
	accessibility_in_page,
	scratch,
	linux_report,
	printed_text,
	shown_text,
	sections_in_page,
	count_workers_in_page,
	watch_layout_in_page,
	layout_in_page,
	many_tests_log,
	check_layout,
	logs_to_run,
	pdf_pages,
	characters_per_inch,
	words,
};
