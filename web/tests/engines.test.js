// The page, opened from the disk with each engine's default settings, in
// Firefox and in WebKit (engines.js) as in Chromium: logs held to the
// Linux build's bytes and text, what it says where there is no report or
// not all of the log was read, a screenshot, and the reports printed on
// A4 and Letter, each from a sheet of its own, no sheet blank, every line
// whole. Set by run-page-tests, as page.test.js is, and TOLVANER_ENGINES,
// the engines to run (default "firefox webkit").
import { test } from 'node:test';
import assert from 'node:assert/strict';
import child_process from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { open_firefox, open_webkit } from './engines.js';
import { slice_size, slices_held } from '../shared/limits.js';
import {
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
	choose_files_in_page,
	no_report_of_a_file,
	overlap_in_page,
	save_first_two_in_page,
	overlap_state_in_page,
	closing_in_page,
	focused_in_page,
} from './helpers.js';

const page_file = path.resolve(setting('TOLVANER_PAGE'));
const page_url = 'file://' + page_file;
const out = path.resolve(setting('TOLVANER_OUT'));
const examples = path.resolve(import.meta.dirname, '../../examples');
const engines = (process.env.TOLVANER_ENGINES || 'firefox webkit').split(' ').filter((e) => e !== '');
/** @type {Record<string, () => Promise<import('./engines.js').Engine>>} */
const opener = { firefox: open_firefox, webkit: open_webkit };
/** @typedef {import('./engines.js').Engine} Engine */

// Files of these bytes under these names, in a folder of their own.
/** @param {Record<string, Uint8Array>} named */
function files(named) {
	const folder = fs.mkdtempSync(path.join(scratch, 'files-'));
	return Object.entries(named).map(([name, bytes]) => {
		const file = path.join(folder, name);
		fs.writeFileSync(file, bytes);
		return file;
	});
}

// Chooses the files and waits until every section is done; gives what
// each new section shows and saves.
/**
 * @param {Engine} browser
 * @param {string[]} paths
 * @returns {Promise<{ name: string, status: string, text: string, saved: string | null, warning: boolean }[]>}
 */
async function choose(browser, paths) {
	const first = await browser.evaluate(() => document.querySelectorAll('section.log').length);
	await browser.choose(paths);
	const started = Date.now();
	while (
		await browser.evaluate(
			(/** @type {number} */ count) =>
				document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length !== count,
			first + paths.length,
		)
	) {
		assert.ok(Date.now() - started < 300000, 'the reports are made within 5 minutes');
		await new Promise((resolve) => setTimeout(resolve, 100));
	}
	return browser.evaluate(sections_in_page, first);
}

// In the page: window.until(holds) waits until holds() is true, for at
// most a minute.
function until_in_page() {
	window.until = async (holds) => {
		for (const started = Date.now(); !holds();) {
			if (Date.now() - started > 60000) throw new Error('waited a minute for ' + holds);
			await new Promise((resolve) => setTimeout(resolve, 20));
		}
	};
}

// A Save at an awkward moment, by the download that a Save is here: its
// run fails; it is pressed and cancelled where the focus is; the report
// is removed while the page reads back what it is about to download.
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function awkward_saves(browser, engine) {
	await browser.open(page_url);
	await browser.evaluate(count_workers_in_page);
	await browser.evaluate(until_in_page);
	const [big, sample] = await choose(browser, [setting('TOLVANER_BIG_LOG'), path.join(examples, 'run3.exp')]);
	assert.match(sample.status, /^The report is complete/, engine);
	const failed = await browser.evaluate(async () => {
		const first = () => document.querySelectorAll('section.log')[0];
		const Original = window.Worker;
		window.Worker = class extends Original {
			/**
			 * @param {any} message
			 * @param {any} [transfer]
			 */
			postMessage(message, transfer) {
				window.Worker = Original;
				super.postMessage({ ...message, module_bytes: new Uint8Array([0, 0x61, 0x73, 0x6d]) }, transfer);
			}
		};
		/** @type {HTMLButtonElement} */ (first().querySelector('.save')).click();
		await window.until(() => /not saved/.test(first().querySelector('.status')?.textContent || ''));
		return {
			status: first().querySelector('.status')?.textContent,
			disabled: /** @type {HTMLButtonElement} */ (first().querySelector('.save')).disabled,
		};
	});
	assert.ok(
		failed.status?.startsWith(big.status + ' The report was not saved: this browser could not run the program'),
		`${engine}: ${failed.status}`,
	);
	assert.equal(failed.disabled, false, engine);
	// Save pressed by the keyboard, then its Cancel, where the focus goes.
	await browser.evaluate(() => /** @type {HTMLElement} */ (document.querySelector('section.log .save')).focus());
	await browser.press_enter();
	await browser.evaluate(() => window.until(() => document.activeElement?.className === 'cancel'));
	await browser.press_enter();
	const focus = await browser.evaluate(async () => {
		const first = () => document.querySelectorAll('section.log')[0];
		await window.until(() => / Save was cancelled\.$/.test(first().querySelector('.status')?.textContent || ''));
		return { status: first().querySelector('.status')?.textContent, focus: document.activeElement?.className };
	});
	assert.deepEqual(
		focus,
		{ status: big.status + ' The report was not saved: Save was cancelled.', focus: 'save' },
		engine,
	);
	const downloads = await browser.evaluate(async () => {
		const before = (window.caught_names || []).length;
		const read = Blob.prototype.arrayBuffer;
		let remove_at = 1;
		let settled = 0;
		Blob.prototype.arrayBuffer = function () {
			if (this.size !== 1) return read.call(this);
			/** @type {HTMLElement} */ (document.querySelectorAll('section.log')[remove_at].querySelector('.remove')).click();
			const back = read.call(this);
			const count = () => settled++;
			back.then(count, count);
			return back;
		};
		for (const at of [1, 0]) {
			remove_at = at;
			/** @type {HTMLElement} */ (document.querySelectorAll('section.log')[at].querySelector('.save')).click();
			await window.until(() => document.querySelectorAll('section.log').length === at);
		}
		// Once both reads back have come, a task later, a download would
		// have begun.
		await window.until(() => settled === 2);
		await new Promise((resolve) => setTimeout(resolve));
		Blob.prototype.arrayBuffer = read;
		return (window.caught_names || []).slice(before);
	});
	assert.deepEqual(downloads, [], engine);
	assert.equal(await browser.evaluate(() => window.workers.live), 0, engine);
}

// Save by the keyboard alone, and where the focus is once it ends: on
// Save again, for a kept report and for one made again, downloaded, and
// into a file of the page's own choice where the page offers to choose
// one (an engine that can hand the file's stream to a worker).
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function keyboard_saves(browser, engine) {
	await browser.open(page_url);
	await browser.evaluate(until_in_page);
	await browser.evaluate(sections_in_page, 0);
	await browser.choose([setting('TOLVANER_BIG_LOG'), path.join(examples, 'run3.exp')]);
	await browser.evaluate(() =>
		window.until(
			() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 2,
		),
	);
	// Presses Save of the n'th report by the keyboard; gives, once its Save
	// has ended, where the focus is and how it ended.
	const save = async (/** @type {number} */ n) => {
		await browser.evaluate((/** @type {number} */ i) => {
			window.before_saves = window.caught_saves.length;
			/** @type {HTMLElement} */ (document.querySelectorAll('section.log .save')[i]).focus();
		}, n);
		await browser.press_enter();
		return browser.evaluate(async (/** @type {number} */ i) => {
			const section = document.querySelectorAll('section.log')[i];
			const status = () => section.querySelector('.status')?.textContent || '';
			await window.until(
				() =>
					(window.caught_saves.length > window.before_saves || / The report was saved as /.test(status())) &&
					!(/** @type {HTMLButtonElement} */ (section.querySelector('.save')).disabled),
			);
			return { on_save: document.activeElement === section.querySelector('.save'), status: status() };
		}, n);
	};
	for (const n of [1, 0]) assert.equal((await save(n)).on_save, true, `${engine}: Save of report ${n}, downloaded`);
	await browser.evaluate(choose_files_in_page);
	await browser.evaluate(() => {
		window.answer = 'chosen';
	});
	for (const n of [1, 0]) assert.equal((await save(n)).on_save, true, `${engine}: Save of report ${n}, chosen`);
}

// While a chosen file closes, the focus is on the report's Print, whose
// Enter loses nothing, and a Remove of the next report by the keyboard
// leaves it on a control that can take it, not on the page's body: in
// Firefox, with the tests' own choice of a file to save in (WebKit's page
// downloads, as it cannot hand a stream to a worker).
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function focus_while_closing(browser, engine) {
	if (engine !== 'firefox') return;
	await browser.open(page_url);
	await browser.evaluate(until_in_page);
	await browser.evaluate(choose_files_in_page);
	await browser.evaluate(closing_in_page, 'held');
	const sample = path.join(examples, 'run3.exp');
	await browser.choose([sample, sample]);
	await browser.evaluate(() =>
		window.until(
			() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 2,
		),
	);
	await browser.evaluate(() => /** @type {HTMLElement} */ (document.querySelector('.save')).focus());
	await browser.press_enter();
	await browser.evaluate(() =>
		window.until(
			() =>
				/** @type {HTMLElement} */ (document.querySelector('.cancel')).hidden &&
				/Saving the report…$/.test(document.querySelector('.status')?.textContent || ''),
		),
	);
	assert.equal(await browser.evaluate(focused_in_page), '0 print-one', `${engine}: while the file closes`);
	await browser.evaluate(() => /** @type {HTMLElement} */ (document.querySelectorAll('.remove')[1]).focus());
	await browser.press_enter();
	await browser.evaluate(() => window.until(() => document.querySelectorAll('section.log').length === 1));
	assert.equal(await browser.evaluate(focused_in_page), '0 print-one', `${engine}: after the Remove`);
	await browser.evaluate(() => window.let_close());
	await browser.evaluate(() =>
		window.until(() => /saved as chosen\.prn\.$/.test(document.querySelector('.status')?.textContent || '')),
	);
	assert.equal(await browser.evaluate(focused_in_page), '0 save', `${engine}: once the file has closed`);
}

// Runs and Saves made again over one another: a report too large to keep
// and one kept, then, each round, a log chosen and both Saved at once,
// one of them made again as the log runs. Every run and Save ends, and
// every read of a slice with them; a round that does not end says where
// each report stood and which of the page's reads were under way.
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function overlapping_runs(browser, engine) {
	await browser.open(page_url);
	await browser.evaluate(overlap_in_page);
	const big_log = setting('TOLVANER_BIG_LOG');
	const big = fs.readFileSync(big_log);
	const [five] = files({ 'five.exp': big.subarray(0, big.indexOf(10, 5 << 20) + 1) });
	const rounds = 4;
	/** @param {number} saves */
	const all_done = (saves) =>
		browser.evaluate(async (/** @type {number} */ n) => {
			const done = () =>
				window.downloads === n &&
				[...document.querySelectorAll('section.log')].every(
					(s) =>
						/** @type {HTMLElement} */ (s).dataset.state === 'done' &&
						!(/** @type {HTMLButtonElement} */ (s.querySelector('.save')).disabled),
				);
			for (const started = Date.now(); !done() && Date.now() - started < 150000;)
				await new Promise((resolve) => setTimeout(resolve, 20));
			return done();
		}, saves);
	await browser.choose([big_log, five]);
	assert.ok(await all_done(0), `${engine}: ${JSON.stringify(await browser.evaluate(overlap_state_in_page))}`);
	for (let round = 1; round <= rounds; round++) {
		await browser.choose([big_log]);
		await browser.evaluate(save_first_two_in_page);
		if (!(await all_done(2 * round)))
			assert.fail(
				`${engine}, round ${round}: ${JSON.stringify(await browser.evaluate(overlap_state_in_page), null, 1)}`,
			);
	}
	const state = await browser.evaluate(overlap_state_in_page);
	assert.equal(state.sections.length, 2 + rounds, engine);
	assert.deepEqual(state.reads_under_way, [], engine);
	for (const section of state.sections) assert.match(section, /^done: The report is complete/, engine);
}

// A log that became shorter on disk after it was chosen, before its turn:
// Firefox reads the file as it is now, and the page's read of the slice
// where it ends comes back short, so the page says that the file has
// changed, after the rows read before. (Chromium and WebKit read no
// changed file.)
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function shorter_log(browser, engine) {
	if (engine !== 'firefox') return;
	await browser.open(page_url);
	const [changing] = files({ 'changing.exp': fs.readFileSync(path.join(examples, 'run3.exp')) });
	const sample_size = fs.statSync(changing).size;
	await browser.choose([setting('TOLVANER_BIG_LOG'), changing]);
	fs.truncateSync(changing, sample_size - 16);
	await browser.evaluate(async () => {
		while (document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length !== 2)
			await new Promise((resolve) => setTimeout(resolve, 20));
	});
	const status = await browser.evaluate(() => document.querySelectorAll('section.log .status')[1].textContent);
	assert.equal(
		status,
		'The report ends where the file has changed since it was chosen: it ended before the ' +
			sample_size +
			' bytes it had then. These are the rows read before that; the totals line is left out, since its totals ' +
			'would be wrong. Choose the log again for its report.',
	);
}

// A log whose report is too large to keep, one digit of which is changed
// in place once its report is shown, so that the file keeps its size and
// its report its count of bytes and lines: Firefox reads the file as it is
// now, and Save, which makes the report again, must not save that other
// report but say that the log has changed. (Chromium and WebKit read no
// changed file.)
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function edited_in_place(browser, engine) {
	if (engine !== 'firefox') return;
	await browser.open(page_url);
	await browser.evaluate(until_in_page);
	await browser.evaluate(sections_in_page, 0);
	const [log] = files({ 'edited.exp': fs.readFileSync(setting('TOLVANER_BIG_LOG')) });
	await browser.choose([log]);
	await browser.evaluate(() =>
		window.until(() => document.querySelector('section.log:not([data-state=waiting],[data-state=running])') !== null),
	);
	// The first digit of the first test's end time that is a 1 becomes a
	// 2: ten seconds more, in numbers of the same width.
	const bytes = fs.readFileSync(log);
	let at = bytes.indexOf('\nT ');
	while (bytes[at + 11] !== 0x31) at = bytes.indexOf('\nT ', at + 1);
	const before = linux_report(bytes).report;
	bytes[at + 11] = 0x32;
	const after = linux_report(bytes).report;
	assert.ok(after.length === before.length && !after.equals(before), 'the edit makes another report of the same size');
	const file = fs.openSync(log, 'r+');
	fs.writeSync(file, bytes, at + 11, 1, at + 11);
	fs.closeSync(file);
	const saved = await browser.evaluate(async () => {
		const section = /** @type {HTMLElement} */ (document.querySelector('section.log'));
		const before_saves = window.caught_saves.length;
		/** @type {HTMLElement} */ (section.querySelector('.save')).click();
		await window.until(
			() =>
				window.caught_saves.length > before_saves ||
				/ The report was /.test(section.querySelector('.status')?.textContent || ''),
		);
		return {
			saves: window.caught_saves.length - before_saves,
			status: section.querySelector('.status')?.textContent,
			failed: section.classList.contains('failed'),
		};
	});
	assert.equal(saved.saves, 0, `${engine}: nothing is downloaded`);
	assert.match(saved.status || '', / The report was not saved: the log has changed since it was made\./, engine);
	assert.equal(saved.failed, true, engine);
}

// Where the tests see the engine's downloads: Save offers the name that
// the browser saves under.
/**
 * @param {Engine} browser
 * @param {string} engine
 */
async function names_saved(browser, engine) {
	const downloads = browser.downloads;
	if (downloads === null) return;
	await browser.open(page_url);
	const sample = fs.readFileSync(path.join(examples, 'run3.exp'));
	const names = ['.exp', ' leading space.exp', '<b>bold<i>.exp', 'a:b|c?d*e.exp', '\u00e9t\u00e9.exp'];
	await browser.choose(files(Object.fromEntries(names.map((name) => [name, sample]))));
	await browser.evaluate(async (/** @type {number} */ count) => {
		while (document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length !== count)
			await new Promise((resolve) => setTimeout(resolve, 20));
	}, names.length);
	const offered = await browser.evaluate(() =>
		[...document.querySelectorAll('section.log .save')].map((save) => (save.textContent ?? '').slice('Save '.length)),
	);
	/** @type {string[]} */
	const saved = [];
	for (let i = 0; i < names.length; i++) {
		const before = new Set(fs.readdirSync(downloads));
		await browser.evaluate(
			(/** @type {number} */ n) =>
				/** @type {HTMLElement} */ (document.querySelectorAll('section.log .save')[n]).click(),
			i,
		);
		const started = Date.now();
		for (;;) {
			const added = fs.readdirSync(downloads).filter((name) => !before.has(name) && !name.endsWith('.part'));
			if (added.length > 0) {
				saved.push(...added);
				break;
			}
			assert.ok(Date.now() - started < 10000, `${engine}: ${names[i]} is downloaded`);
			await new Promise((resolve) => setTimeout(resolve, 50));
		}
	}
	assert.deepEqual(saved, offered, engine);
}

// The long and wide logs of the print, and what each prints as.
function print_logs() {
	let log = 'H three hundred tests\r\n';
	for (let t = 1; t <= 300; t++)
		log += `E 0000 ${String(t % 90).padStart(4, '0')}\r\nT ${String(t % 100).padStart(2)} 0000 ${String((t * 29) % 9999).padStart(4, '0')}\r\n`;
	/** @type {Record<string, Buffer>} */
	const named = {
		'run3.exp': fs.readFileSync(path.join(examples, 'run3.exp')),
		'not-a-log.txt': Buffer.from('hello\r\n'),
		'long.exp': Buffer.from(log),
		'wide.exp': Buffer.from('H ' + 'W'.repeat(77) + '\r\nT -9 9999 -999\r\n'),
	};
	// Each report's first sheet names its log, then its lines.
	const reports = ['run3.exp', 'long.exp', 'wide.exp'].map((name) => [
		name,
		...words(printed_text(linux_report(named[name]).report)),
	]);
	return { paths: files(named), reports };
}

// Each report starts a sheet of its own, with no blank sheet anywhere, and
// every line of it is whole and on a line of its own, in order.
/**
 * @param {string} pdf
 * @param {string[][]} reports
 * @param {string} where
 */
function check_printed(pdf, reports, where) {
	const pages = pdf_pages(pdf);
	assert.ok(
		pages.every((page) => page.length > 0),
		`${where}: a blank sheet`,
	);
	let at = 0;
	for (let r = 0; r < reports.length; r++) {
		assert.equal(pages[at]?.[0], reports[r][0], `${where}: report ${r + 1} starts a sheet`);
		/** @type {string[]} */
		let lines = [];
		while (lines.length < reports[r].length && at < pages.length) lines = lines.concat(pages[at++]);
		assert.deepEqual(lines, reports[r], `${where}: report ${r + 1}`);
	}
	assert.equal(at, pages.length, `${where}: sheets after the reports`);
	return { sheets: pages.length, per_sheet: pages[1].length, pitch: characters_per_inch(pdf) };
}

for (const engine of engines) {
	test(`${engine}: the page from the disk, its reports, its messages and its print`, async () => {
		const browser = await opener[engine]();
		try {
			await browser.open(page_url);
			await browser.evaluate(count_workers_in_page);

			// Logs of every kind, each report's bytes and text the Linux
			// build's. A few batches keep the run short.
			const logs = logs_to_run().filter((_, i) => i % 4 === 0);
			let agreed = 0;
			for (let start = 0; start < logs.length; start += 30) {
				const batch = logs.slice(start, start + 30);
				const shown = await choose(browser, batch);
				for (let i = 0; i < batch.length; i++) {
					const want = linux_report(fs.readFileSync(batch[i]));
					const where = `${engine}: ${batch[i]}`;
					if (want.report.length === 0) {
						assert.equal(shown[i].saved, null, where);
						assert.match(shown[i].status, no_report_of_a_file, where);
					} else {
						assert.ok(
							Buffer.from(shown[i].saved ?? '', 'base64').equals(want.report),
							`${where}: the saved report differs`,
						);
						assert.equal(shown[i].text, shown_text(printed_text(want.report)), `${where}: the text differs`);
						assert.match(shown[i].status, /^The report (is complete|ends early)/, where);
					}
					agreed++;
				}
			}
			console.log(`${engine}: ${agreed} logs, every saved report and text the Linux build's`);

			// What it says where there is no report, or the log went on.
			const said = await choose(
				browser,
				files({
					'picture.png': Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex'),
					'empty.exp': Buffer.alloc(0),
					'no-tests.exp': Buffer.from('H no tests\r\nE 0000 0100\r\n'),
					'empty-line.exp': Buffer.from('H a\r\nT  1 0000 0100\r\n\r\nT  2 0000 0100\r\n'),
					'ctrl-z.exp': Buffer.from('H a\r\nT  1 0000 0100\r\n\x1aT  2 0000 0100\r\n', 'latin1'),
				}),
			);
			assert.match(said[0].status, /^No report: this is not a timing log/, engine);
			assert.match(said[1].status, /^No report: the file is empty/, engine);
			assert.match(said[2].status, /The log holds no test records/, engine);
			assert.match(said[3].status, /^The report ends early: at line 3 the log has an empty line, .* 16 bytes/, engine);
			assert.match(said[4].status, /^The report ends early: at line 3 the log has a Ctrl-Z, .* 16 bytes/, engine);
			// A log saved with a byte-order mark.
			const [bom] = await choose(browser, files({ 'bom.exp': Buffer.from('\ufeffH Run 3\r\nT  1 0000 0100\r\n') }));
			assert.match(bom.status, /^No report: the file starts with a byte-order mark/, engine);
			// axe-core, best practices included, finds nothing on a page of
			// many reports, with and without a report each.
			assert.deepEqual(await browser.evaluate(accessibility_in_page, axe_source), [], engine);

			// WebKit's page reads a log a slice at a time for its worker,
			// as every engine's does: a file of 2 GiB of zeros, sparse, so
			// that it takes no room on the disk, is no log from its first
			// line, and the page reads no more of it than the slices a run
			// holds.
			if (engine === 'webkit') {
				await browser.evaluate(() => {
					window.largest_read = 0;
					window.reads = 0;
					const read = Blob.prototype.arrayBuffer;
					Blob.prototype.arrayBuffer = function () {
						window.largest_read = Math.max(window.largest_read, this.size);
						window.reads++;
						return read.call(this);
					};
					window.read_as_before = () => {
						Blob.prototype.arrayBuffer = read;
					};
				});
				const [zeros] = files({ 'zeros.exp': Buffer.alloc(0) });
				fs.truncateSync(zeros, 2 * 2 ** 30);
				const [not_a_log] = await choose(browser, [zeros]);
				fs.rmSync(zeros);
				assert.match(not_a_log.status, /^No report: this is not a timing log/);
				assert.deepEqual(await browser.evaluate(() => [window.largest_read, window.reads]), [
					slice_size,
					slices_held + 1,
				]);
				await browser.evaluate(() => window.read_as_before());
				// A folder, which WebKit lets the user choose.
				const [folder] = await choose(browser, [fs.mkdtempSync(path.join(scratch, 'folder-'))]);
				assert.match(folder.status, /^No report: this is a folder, .* A folder is not a log/);

				// Cancel and Remove pressed while the page reads a log's first
				// slice, each at the moment that read starts: the first log is
				// cancelled, the second removed, the third gets its report.
				await browser.evaluate(() => {
					for (const section of document.querySelectorAll('section.log')) section.remove();
				});
				await browser.evaluate(count_workers_in_page);
				await browser.evaluate(until_in_page);
				await browser.evaluate(() => {
					window.reads = 0;
					const whole = Blob.prototype.arrayBuffer;
					window.settled_reads = 0;
					Blob.prototype.arrayBuffer = function () {
						const read = whole.call(this);
						if (this.size > 4096) {
							const sections = document.querySelectorAll('section.log');
							const control = ++window.reads === 1 ? '.cancel' : window.reads === 2 ? '.remove' : null;
							if (control) /** @type {HTMLElement} */ (sections[window.reads - 1].querySelector(control)).click();
							const count = () => window.settled_reads++;
							read.then(count, count);
						}
						return read;
					};
				});
				const folder_of_three = fs.mkdtempSync(path.join(scratch, 'three-'));
				const three = ['a.exp', 'b.exp'].map((name) => path.join(folder_of_three, name));
				for (const big of three) fs.copyFileSync(path.resolve(setting('TOLVANER_BIG_LOG')), big);
				three.push(path.join(examples, 'run3.exp'));
				await browser.choose(three);
				const started = Date.now();
				while (
					await browser.evaluate(
						() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length < 2,
					)
				) {
					assert.ok(Date.now() - started < 60000, 'two logs are done within a minute');
					await new Promise((resolve) => setTimeout(resolve, 100));
				}
				// Once every read has come back, a task later, the page has
				// handed its bytes on: nothing comes of the two after that.
				await browser.evaluate(async () => {
					await window.until(() => window.settled_reads === window.reads);
					await new Promise((resolve) => setTimeout(resolve));
				});
				const shown = await browser.evaluate(sections_in_page, 0);
				assert.equal(shown.length, 2);
				assert.match(shown[0].status, /^Cancelled after reading 0 of 50,000,\d{3} bytes/);
				assert.equal(shown[0].text, '');
				assert.equal(shown[1].text, printed_text(linux_report(fs.readFileSync(three[2])).report));
				assert.equal(await browser.evaluate(() => window.reads), 2);
				const workers = await browser.evaluate(() => window.workers);
				assert.ok(workers.live === 0 && workers.most === 1, JSON.stringify(workers));
			}

			await overlapping_runs(browser, engine);
			await focus_while_closing(browser, engine);
			await awkward_saves(browser, engine);
			await keyboard_saves(browser, engine);
			await names_saved(browser, engine);
			await shorter_log(browser, engine);
			await edited_in_place(browser, engine);

			// A long report, laid out only where it is on the screen.
			await browser.evaluate(() => {
				for (const section of document.querySelectorAll('section.log')) section.remove();
			});
			const log = many_tests_log();
			await browser.evaluate(watch_layout_in_page);
			await choose(browser, files({ 'long.exp': log.bytes }));
			check_layout(await browser.evaluate(layout_in_page), log.text, engine);

			// The sample's report, as its user sees it.
			await browser.evaluate(() => {
				for (const section of document.querySelectorAll('section.log')) section.remove();
			});
			await choose(browser, [path.join(examples, 'run3.exp')]);
			await browser.screenshot(path.join(out, `page-${engine}.png`));
			assert.deepEqual(browser.errors, []);
		} finally {
			await browser.close();
		}

		// Printed on A4 and Letter.
		const { paths, reports } = print_logs();
		for (const format of ['A4', 'Letter']) {
			const pdf = path.join(out, `reports-${engine}-${format}.pdf`);
			if (engine === 'webkit') {
				child_process.execFileSync(
					process.env.PYTHON_GI || '/usr/bin/python3',
					[path.join(import.meta.dirname, 'print-in-webkit.py'), page_file, pdf, format, ...paths],
					{ stdio: ['ignore', 'inherit', 'inherit'] },
				);
			} else {
				const printer = await opener[engine]();
				try {
					await printer.open(page_url);
					await choose(printer, paths);
					await /** @type {NonNullable<Engine['pdf']>} */ (printer.pdf)(pdf, /** @type {'A4' | 'Letter'} */ (format));
				} finally {
					await printer.close();
				}
			}
			const printed = check_printed(pdf, reports, `${engine}, ${format}`);
			console.log(
				`${engine}, ${format}: ${printed.sheets} sheets, ${printed.per_sheet} lines to a sheet, ` +
					`${printed.pitch.toFixed(2)} characters to the inch`,
			);
			if (engine !== 'webkit')
				assert.ok(Math.abs(printed.pitch - 17) < 0.25, `${engine}, ${format}: ${printed.pitch} characters to the inch`);
		}
	});
}
