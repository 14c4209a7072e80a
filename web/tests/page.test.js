// The page, opened from the disk in Debian's chromium, headless, as its
// user would: the reports of many logs held to the Linux build's bytes,
// what it says where there is no report, printing to PDF on A4 and Letter,
// a long log in its worker, and no request leaving the page. Set by
// run-page-tests:
//   TOLVANER_PAGE       the page, build-web/tolvaner.html
//   TOLVANER_LINUX      the Linux build, whose reports the page must give
//   TOLVANER_LOGS       folders of logs, separated by colons
//   TOLVANER_BIG_LOG    a log of about 50 MB
//   TOLVANER_OUT        a folder for the PDFs, the downloads and the screenshot
//   CHROMIUM            the browser (default: chromium on the PATH)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import child_process from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { launch_chromium } from './browser.js';
import { slice_size, slices_ahead, slices_held } from '../shared/limits.js';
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
const linux = path.resolve(setting('TOLVANER_LINUX'));
const out = path.resolve(setting('TOLVANER_OUT'));
const big_log = setting('TOLVANER_BIG_LOG');

/**
 * @typedef {import('playwright-core').Page & { errors: string[] }} Page
 * @typedef {{ name: string, status: string, text: string, saved: string | null, warning: boolean }} Shown
 */

/** @type {import('playwright-core').Browser} */
let browser;
/** @type {import('playwright-core').BrowserContext} */
let context;
/** @type {string[]} */
const requests = [];
// What the page's own policy kept from loading: an attempt all the same.
/** @type {string[]} */
const refused = [];

before(async () => {
	browser = await launch_chromium();
	context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 800 } });
	context.on('request', (request) => requests.push(request.url()));
});

after(async () => {
	await browser.close();
});

// The page in a tab of its own. reads_as_webkit: its files read as
// WebKit's do, whole slices into buffers of their own (Blob's
// arrayBuffer), which a test can hold back or fail; not as streams into
// the page's own buffers.
/**
 * @param {{ reads_as_webkit?: boolean }} [options]
 * @returns {Promise<Page>}
 */
async function open_page({ reads_as_webkit = false } = {}) {
	const page = /** @type {Page} */ (await context.newPage());
	if (reads_as_webkit)
		await page.addInitScript(() => {
			const get_reader = ReadableStream.prototype.getReader;
			Object.defineProperty(ReadableStream.prototype, 'getReader', {
				/** @param {any} [options] */
				value(options) {
					if (options?.mode === 'byob') throw new TypeError('no stream of bytes here');
					return get_reader.call(this, options);
				},
			});
		});
	/** @type {string[]} */
	const errors = [];
	page.on('pageerror', (error) => errors.push(error.message));
	page.on('console', (message) => {
		if (/Content Security Policy/.test(message.text())) refused.push(message.text());
	});
	page.errors = errors;
	// Every wait asks its question as often as the page draws a frame, but
	// by a timer: a page that has done what a wait is for ends it whether
	// or not it draws.
	const wait_for = page.waitForFunction.bind(page);
	page.waitForFunction = /** @type {Page['waitForFunction']} */ (
		(/** @type {any} */ fn, /** @type {any} */ argument, /** @type {any} */ options) =>
			wait_for(fn, argument, { polling: 16, ...options })
	);
	// Chromium would have the user choose where each Save goes: the tests
	// have it download, as the other engines do, where it can be caught,
	// and the test of a chosen file gives the page a choice of its own.
	await page.addInitScript(() => {
		Object.defineProperty(window, 'showSaveFilePicker', { value: undefined, writable: true, configurable: true });
	});
	await page.goto(page_url);
	return page;
}

// Chooses files through #log and waits until every section is done; a
// page that is not done by then says where each section stands.
/**
 * @param {Page} page
 * @param {string[] | { name: string, mimeType: string, buffer: Buffer }[]} files
 */
async function choose(page, files) {
	const before_count = await page.locator('section.log').count();
	await page.setInputFiles('#log', files);
	await page
		.waitForFunction(
			(/** @type {number} */ count) =>
				document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === count,
			before_count + files.length,
			{ timeout: 180000 },
		)
		.catch(async (/** @type {Error} */ error) => {
			const where = await page.evaluate(() => ({
				sections: [...document.querySelectorAll('section.log')].map(
					(s) => /** @type {HTMLElement} */ (s).dataset.state + ': ' + s.querySelector('.status')?.textContent,
				),
				workers: window.workers,
			}));
			throw new Error(error.message + '\n' + JSON.stringify({ ...where, errors: page.errors }, null, 1));
		});
	return before_count;
}

// What each section from the first'th on shows and saves.
/**
 * @param {Page} page
 * @param {number} first
 * @returns {Promise<Shown[]>}
 */
const sections = (page, first) => page.evaluate(sections_in_page, first);

// Saves the page's first report, on a disk this time, and holds it to
// the Linux build's report of log; gives that report.
/**
 * @param {Page} page
 * @param {string} log
 */
async function save_holds_to_linux(page, log) {
	const [download] = await Promise.all([page.waitForEvent('download'), page.click('.save')]);
	const saved = path.join(scratch, 'saved.prn');
	await download.saveAs(saved);
	const want = child_process.spawnSync(linux, [log], { maxBuffer: 1 << 30 }).stdout;
	assert.ok(fs.readFileSync(saved).equals(want), "the saved report is the Linux build's");
	fs.rmSync(saved);
	return want;
}

// Holds the page's report of each log to the Linux build's, choosing them
// in batches, many files at once each time; gives how many agreed.
/**
 * @param {Page} page
 * @param {string[]} logs
 */
async function hold_to_linux(page, logs) {
	let agreed = 0;
	for (let start = 0; start < logs.length; start += 60) {
		const batch = logs.slice(start, start + 60);
		const files = batch.map((log) => ({ name: 'log.exp', mimeType: 'text/plain', buffer: fs.readFileSync(log) }));
		const first = await choose(page, files);
		const shown = await sections(page, first);
		for (let i = 0; i < batch.length; i++) {
			const want = linux_report(files[i].buffer);
			const got = shown[i];
			const where = `${batch[i]} (Linux status ${want.status})`;
			if (want.report.length === 0) {
				assert.equal(got.saved, null, `${where}: a report to save where Linux prints none`);
				assert.equal(got.text, '', where);
			} else {
				assert.ok(got.saved !== null, `${where}: nothing to save`);
				assert.ok(Buffer.from(got.saved, 'base64').equals(want.report), `${where}: the saved report differs`);
				assert.equal(got.text, shown_text(printed_text(want.report)), `${where}: the report's text differs`);
			}
			if (want.status === 0) assert.match(got.status, /^The report (is complete|ends early)/, where);
			else if (want.report.length === 0) assert.match(got.status, no_report_of_a_file, where);
			else assert.fail(`${where}: Linux failed after printing, which no log on the disk makes it do`);
			agreed++;
		}
	}
	return agreed;
}

test("every log gives the Linux build's report, byte for byte, and its text as printed", async () => {
	const logs = logs_to_run();
	assert.ok(logs.length >= 300, `only ${logs.length} logs to run`);
	let agreed = 0;
	// A new page now and then keeps the page's own memory small.
	for (let start = 0; start < logs.length; start += 240) {
		const page = await open_page();
		agreed += await hold_to_linux(page, logs.slice(start, start + 240));
		assert.deepEqual(page.errors, []);
		await page.close();
	}
	console.log(`${agreed} logs: every saved report and text is the Linux build's`);
});

test("Save gives NAME.prn with the report's exact bytes", async () => {
	const page = await open_page();
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await choose(page, [sample]);
	const [download] = await Promise.all([page.waitForEvent('download'), page.click('.save')]);
	assert.equal(download.suggestedFilename(), 'run3.prn');
	const saved = path.join(out, 'run3.prn');
	await download.saveAs(saved);
	assert.ok(fs.readFileSync(saved).equals(linux_report(fs.readFileSync(sample)).report));
	await page.mouse.move(0, 0);
	await page.screenshot({ path: path.join(out, 'page.png') });
	await page.close();
});

test('what the page says where there is no report, and that it goes on working', async () => {
	const page = await open_page();
	const png = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
	const zip = Buffer.from('504b0304140000000800', 'hex');
	const markup = '<img src=x onerror="window.injected=1">&amp;.exp';
	const first = await choose(page, [
		{ name: 'picture.png', mimeType: 'image/png', buffer: png },
		{ name: 'logs.zip', mimeType: 'application/zip', buffer: zip },
		{ name: 'empty.exp', mimeType: 'text/plain', buffer: Buffer.alloc(0) },
		{
			name: markup,
			mimeType: 'text/plain',
			buffer: fs.readFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp')),
		},
	]);
	const shown = await sections(page, first);
	assert.match(shown[0].status, /^No report: this is not a timing log/);
	assert.match(shown[1].status, /^No report: this is not a timing log/);
	assert.match(shown[2].status, /^No report: the file is empty/);
	assert.equal(shown[3].name, markup, 'the name is shown as text');
	assert.match(shown[3].status, /^The report is complete/);
	assert.equal(await page.evaluate(() => document.querySelectorAll('section img').length), 0);
	assert.equal(await page.evaluate(() => window.injected), undefined);
	assert.equal(
		await page.locator('section.log .save').nth(3).textContent(),
		'Save _img src=x onerror=_window.injected=1__&amp;.prn',
	);

	// A file that is gone by the time its turn comes: it waits behind a long
	// log, and is removed before that log is read.
	const big = big_log;
	const gone = path.join(scratch, 'gone.exp');
	fs.copyFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp'), gone);
	await page.setInputFiles('#log', [big, gone]);
	fs.rmSync(gone);
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 6,
		null,
		{
			timeout: 600000,
		},
	);
	const last = await sections(page, 5);
	assert.equal(last[0].status, 'No report: the file could not be read.');
	assert.equal(last[0].text, '');

	// A file changed while it is read: the rows read before that, no totals.
	const changing = path.join(scratch, 'changing.exp');
	fs.copyFileSync(big, changing);
	await page.setInputFiles('#log', [changing]);
	await page.waitForFunction(() => {
		const p = /** @type {HTMLProgressElement} */ (document.querySelectorAll('section.log progress')[6]);
		return p.value > 0;
	});
	fs.appendFileSync(changing, 'T  1 0000 0100\r\n');
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 7,
		null,
		{
			timeout: 600000,
		},
	);
	const changed = (await sections(page, 6))[0];
	assert.match(changed.status, /^The file could not be read to its end/);
	const lines = changed.text.split('\n');
	assert.ok(lines.length > 5, 'the rows read before the failure are shown');
	assert.ok(!/^ {3}0-/.test(lines[lines.length - 2]), 'no totals line after the rows');

	// Cancelled while it runs; the next log still gets its report.
	await page.setInputFiles('#log', [big]);
	await page.waitForFunction(
		() => /** @type {HTMLProgressElement} */ (document.querySelectorAll('section.log progress')[7]).value > 0,
	);
	await page.locator('section.log .cancel').nth(7).click();
	await choose(page, [path.resolve(import.meta.dirname, '../../examples/run3.exp')]);
	const end = await sections(page, 7);
	assert.match(end[0].status, /^Cancelled after reading/);
	assert.match(end[1].status, /^The report is complete/);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('the controls are labelled and reached by the keyboard, which Cancel and Remove leave near where it was', async () => {
	const page = await open_page();
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await choose(page, [sample]);

	assert.equal(await page.locator('pre.report').getAttribute('aria-label'), 'Report of run3.exp');
	const reached = [];
	for (let i = 0; i < 6; i++) {
		await page.keyboard.press('Tab');
		reached.push(
			await page.evaluate(() => {
				const e = /** @type {HTMLElement} */ (document.activeElement);
				return e.id || e.className;
			}),
		);
	}
	assert.deepEqual(reached, ['choose', 'print', 'save', 'print-one', 'remove', 'report']);
	// The focused control shows it.
	const outline = await page.evaluate(
		() => getComputedStyle(/** @type {HTMLElement} */ (document.activeElement)).outlineStyle,
	);
	assert.notEqual(outline, 'none');

	// One control chooses logs, the page's own button, which opens the
	// browser's choice of files and says nothing of the last choice.
	const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#choose')]);
	assert.equal(chooser.isMultiple(), true);
	await chooser.setFiles([sample]);
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 2,
	);
	assert.equal(await page.locator('#choose').textContent(), 'Choose timing logs\u2026');
	const input = await page.locator('#log').boundingBox();
	assert.ok(input && input.width <= 1 && input.height <= 1, "the browser's own input is out of sight");
	const font = (/** @type {string} */ selector) =>
		page
			.locator(selector)
			.evaluate((/** @type {Element} */ e) => getComputedStyle(e).fontFamily + ' ' + getComputedStyle(e).fontSize);
	assert.equal(await font('#choose'), await font('#print'));
	await page.locator('section.log .remove').nth(1).click();

	// Where the focus goes: a running log cancelled from the keyboard, then
	// a waiting one removed, the last one removed, and the only one left.
	const focused = () =>
		page.evaluate(() => {
			const e = /** @type {HTMLElement} */ (document.activeElement);
			const section = e.closest('section.log');
			return (
				(e.id || e.className) +
				' of ' +
				[...document.querySelectorAll('section.log')].indexOf(/** @type {Element} */ (section))
			);
		});
	// The logs' workers are held, so that none ends while the focus moves.
	await page.evaluate(hold_workers_in_page);
	await page.setInputFiles('#log', [big_log, sample, sample]);
	await page.locator('section.log .cancel').nth(1).focus();
	await page.keyboard.press('Enter');
	assert.equal(await focused(), 'remove of 1');
	await page.locator('section.log .remove').nth(2).focus();
	await page.keyboard.press('Enter');
	assert.equal(await focused(), 'cancel of 2');
	await page.evaluate(() => window.let_workers_go());
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 3,
	);
	await page.locator('section.log .remove').nth(2).focus();
	await page.keyboard.press('Enter');
	assert.equal(await focused(), 'remove of 1');
	for (let i = 0; i < 2; i++) {
		await page.locator('section.log .remove').first().focus();
		await page.keyboard.press('Enter');
	}
	assert.equal(await focused(), 'choose of -1');

	// The same log twice, and one that is not a log: axe-core, best
	// practices included, finds nothing.
	const run3 = { name: 'run3.exp', mimeType: 'text/plain', buffer: fs.readFileSync(sample) };
	await choose(page, [run3, run3, { name: 'not-a-log.exp', mimeType: 'text/plain', buffer: Buffer.from('x\r\n') }]);
	assert.deepEqual(
		await page
			.locator('pre.report')
			.evaluateAll((/** @type {Element[]} */ pres) => pres.map((p) => p.getAttribute('aria-label'))),
		['Report of run3.exp', 'Report of run3.exp (2)', 'Report of not-a-log.exp'],
	);
	assert.deepEqual(await page.evaluate(accessibility_in_page, axe_source), []);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('a dropped log gets its report, its columns lined up, box drawing and Greek alike', async () => {
	const page = await open_page();
	// A header of code page 437's box drawing, block and Greek characters.
	const header = Buffer.concat([Buffer.from('H '), Buffer.from([...Array(77).keys()].map((i) => 0xb0 + i))]);
	const log = Buffer.concat([header, Buffer.from('\r\nE 0100 0200\r\nT  1 0000 1234\r\n')]);
	await page.evaluate(
		(/** @type {any} */ bytes) => {
			const transfer = new DataTransfer();
			transfer.items.add(new File([new Uint8Array(bytes)], 'dropped.exp'));
			document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
		},
		[...log],
	);
	await page.waitForFunction(
		() => /** @type {HTMLElement | null} */ (document.querySelector('section.log'))?.dataset.state === 'done',
	);
	assert.equal(await page.locator('section.log h2').textContent(), 'dropped.exp');
	assert.equal(await page.locator('pre.report').textContent(), printed_text(linux_report(log).report));
	// Every character of every line is as wide as every other.
	const widths = await page.evaluate(() => {
		const result = [];
		for (const block of document.querySelectorAll('pre.report .lines')) {
			const text = /** @type {Text} */ (block.firstChild);
			let start = 0;
			for (const line of text.data.split('\n')) {
				if (line.length > 0) {
					const range = document.createRange();
					range.setStart(text, start);
					range.setEnd(text, start + line.length);
					result.push(range.getBoundingClientRect().width / line.length);
				}
				start += line.length + 1;
			}
		}
		return result;
	});
	assert.equal(widths.length, 6);
	for (const width of widths)
		assert.ok(Math.abs(width - widths[0]) < 0.01, `characters of ${widths.join(', ')} pixels`);
	await page.close();
});

test('printed to PDF on A4 and Letter, each report on sheets of its own, no row cut or split', async () => {
	const page = await open_page();
	let log = 'H three hundred tests\r\n';
	for (let t = 1; t <= 300; t++)
		log += `E 0000 ${String(t % 90).padStart(4, '0')}\r\nT ${String(t % 100).padStart(2)} 0000 ${String((t * 29) % 9999).padStart(4, '0')}\r\n`;
	// The widest usual row, and a header as long as a header is.
	log += 'E 0000 9999\r\n'.repeat(120) + 'T 99 0000 9999\r\n';
	const long_log = Buffer.from(log);
	const sample = fs.readFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp'));
	const wide = Buffer.from('H ' + 'W'.repeat(77) + '\r\nT -9 9999 -999\r\n');
	await choose(page, [
		{ name: 'run3.exp', mimeType: 'text/plain', buffer: sample },
		{ name: 'not-a-log.txt', mimeType: 'text/plain', buffer: Buffer.from('hello\r\n') },
		{ name: 'long.exp', mimeType: 'text/plain', buffer: long_log },
		{ name: 'wide.exp', mimeType: 'text/plain', buffer: wide },
	]);
	// Each report's first sheet names its log, then its lines.
	const reports = [
		['run3.exp', sample],
		['long.exp', long_log],
		['wide.exp', wide],
	].map(([name, bytes]) => [name, ...words(printed_text(linux_report(/** @type {Buffer} */ (bytes)).report))]);
	assert.equal(reports[1].length, 307);
	// 6 lines to the inch on the page less 12 mm at each edge.
	/** @type {['A4' | 'Letter', number][]} */
	const sheets = [
		['A4', 297],
		['Letter', 279.4],
	];
	for (const [format, height_mm] of sheets) {
		const pdf = path.join(out, `reports-${format}.pdf`);
		await page.pdf({ path: pdf, format });
		const per_sheet = Math.floor(((height_mm - 24) / 25.4) * 6);
		const pages = pdf_pages(pdf);
		const want_sheets = [1, Math.ceil(307 / per_sheet), 1];
		assert.equal(pages.length, want_sheets[0] + want_sheets[1] + want_sheets[2], `${format}: sheets`);
		let at = 0;
		for (let r = 0; r < reports.length; r++) {
			const lines = pages.slice(at, at + want_sheets[r]).flat();
			at += want_sheets[r];
			// Every line whole and on a line of its own, in order, and each
			// report starting a sheet of its own.
			assert.deepEqual(lines, reports[r], `${format}: report ${r + 1}`);
		}
		for (let s = 0; s < want_sheets[1] - 1; s++)
			assert.equal(pages[1 + s].length, per_sheet, `${format}: a full sheet of the long report`);
		const pitch = characters_per_inch(pdf);
		assert.ok(Math.abs(pitch - 17) < 0.25, `${format}: ${pitch} characters to the inch`);
		console.log(`${format}: ${pages.length} sheets, ${per_sheet} lines to a sheet`);
	}
	await page.close();
});

test("a 50 MB log runs in its worker while the page keeps answering, and saves the Linux build's report", async () => {
	const big = big_log;
	const page = await open_page();
	// Every value that the progress bar takes, and the ticks of a 10 ms
	// timer when the log starts and when its report is shown, as the page
	// sees them.
	await page.evaluate(() => {
		window.ticks = 0;
		setInterval(() => window.ticks++, 10);
		window.progress_seen = [];
		window.ticks_at = [];
		new MutationObserver(() => {
			const section = document.querySelector('section.log');
			const bar = section?.querySelector('progress');
			if (!section || !bar) return;
			window.progress_seen.push(bar.value);
			const state = /** @type {HTMLElement} */ (section).dataset.state;
			if ((state === 'running' && window.ticks_at.length === 0) || (state === 'done' && window.ticks_at.length === 1))
				window.ticks_at.push(window.ticks);
		}).observe(document.body, { subtree: true, attributes: true, childList: true });
	});
	const started = Date.now();
	await page.setInputFiles('#log', [big]);
	await page.waitForFunction(() => document.querySelector('section.log')?.getAttribute('data-state') === 'done', null, {
		timeout: 120000,
	});
	const seconds = (Date.now() - started) / 1000;
	const size = fs.statSync(big).size;
	const { progress_seen, ticks_at } = await page.evaluate(() => ({
		progress_seen: window.progress_seen,
		ticks_at: window.ticks_at,
	}));
	const between = progress_seen.filter((v) => v > 0 && v < size);
	assert.ok(between.length >= 1, 'the progress bar moved on before the end');
	assert.ok(ticks_at.length === 2 && ticks_at[1] > ticks_at[0], `the page's timer kept firing: ${ticks_at}`);
	const status = (await page.locator('.status').textContent()) ?? '';
	assert.match(
		status,
		/^The report is complete: [\d,]+ lines\. Only its first 20,000 lines and its totals line are shown/,
	);
	assert.equal((await page.locator('pre.report').textContent())?.split('\n').length, 20003);
	const want = await save_holds_to_linux(page, big);
	let want_lines = 0;
	for (let i = want.indexOf('\r\n'); i !== -1; i = want.indexOf('\r\n', i + 2)) want_lines++;
	assert.ok(status.startsWith(`The report is complete: ${want_lines.toLocaleString('en')} lines.`), status);
	console.log(
		`${(size / 1e6).toFixed(0)} MB log: ${seconds.toFixed(1)} s in the page, ` +
			`${(want.length / 1e6).toFixed(0)} MB report saved`,
	);
	await page.close();
});

// A log whose report is exactly size bytes: a header of 0 to 77
// characters, rows of the usual 81 bytes, and at most one of 180 bytes (a
// test that ends before it starts); the totals widen with their sums.
/** @param {number} size */
function log_of_report_size(size) {
	const log = (/** @type {number} */ header, /** @type {number} */ rows, /** @type {number} */ long) =>
		Buffer.from(
			'H ' + 'h'.repeat(header) + '\r\n' + 'T  1 0000 0100\r\n'.repeat(rows) + 'T  2 9999 0000\r\n'.repeat(long),
		);
	const estimate = Math.floor((size - 300) / 81);
	for (let rows = estimate; rows > estimate - 4; rows--)
		for (const long of [0, 1]) {
			const header = size - linux_report(log(0, rows, long)).report.length;
			if (header >= 0 && header <= 77) {
				assert.equal(linux_report(log(header, rows, long)).report.length, size);
				return log(header, rows, long);
			}
		}
	throw new Error(`no log of the usual rows has a report of ${size} bytes`);
}

// A log whose report is lines lines long: four of heading, a row a test,
// the totals.
const log_of_report_lines = (/** @type {number} */ lines) =>
	Buffer.from('H lines\r\n' + 'T  1 0000 0100\r\n'.repeat(lines - 5));

test('the edges of what the page keeps, shows and says', async () => {
	const page = await open_page();
	const at = (/** @type {string} */ name, /** @type {Buffer} */ buffer) => ({ name, mimeType: 'text/plain', buffer });
	const cases = [
		// The report is gathered in blocks of 4 MiB.
		at('block-less-one.exp', log_of_report_size((1 << 22) - 1)),
		at('block.exp', log_of_report_size(1 << 22)),
		at('block-and-one.exp', log_of_report_size((1 << 22) + 1)),
		// The page shows 20,000 lines, and a whole report's totals line.
		at('lines-20000.exp', log_of_report_lines(20000)),
		at('lines-20001.exp', log_of_report_lines(20001)),
		at('lines-20002.exp', log_of_report_lines(20002)),
		// DEL prints nothing, as the other control bytes.
		at('delete.exp', Buffer.from('H a\x7fb\x7f\x1b\r\nT  1 0000 0100\r\n', 'latin1')),
		at('no-tests.exp', Buffer.from('H no tests\r\nE 0000 0100\r\nX other\r\n')),
		at('empty-line.exp', Buffer.from('H a\r\nT  1 0000 0100\r\n\r\nT  2 0000 0100\r\n')),
		at('ctrl-z.exp', Buffer.from('H a\r\nT  1 0000 0100\r\n\x1aT  2 0000 0100\r\n', 'latin1')),
		at('.exp', fs.readFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp'))),
	];
	const first = await choose(page, cases);
	const shown = await sections(page, first);
	for (let i = 0; i < cases.length; i++) {
		const want = linux_report(cases[i].buffer);
		const where = cases[i].name;
		assert.ok(Buffer.from(shown[i].saved ?? '', 'base64').equals(want.report), `${where}: the saved report differs`);
		assert.equal(shown[i].text, shown_text(printed_text(want.report)), `${where}: the report's text differs`);
		assert.match(shown[i].status, /^The report (is complete|ends early)/, where);
	}
	const status = Object.fromEntries(cases.map((c, i) => [c.name, shown[i].status]));
	assert.equal(status['lines-20000.exp'], 'The report is complete: 20,000 lines.');
	assert.equal(status['lines-20001.exp'], 'The report is complete: 20,001 lines.');
	assert.match(
		status['lines-20002.exp'],
		/^The report is complete: 20,002 lines\. Only its first 20,000 lines and its totals line/,
	);
	assert.match(shown[5].text, /\n\[1 line is left out here; the saved file holds them all\.\]\n {3}0-+/);
	assert.deepEqual(
		cases.filter((_, i) => shown[i].warning).map((c) => c.name),
		['empty-line.exp', 'ctrl-z.exp'],
	);
	assert.equal(
		status['no-tests.exp'],
		'The report is complete: 5 lines. The log holds no test records, so the report has no rows.',
	);
	assert.equal(
		status['empty-line.exp'],
		'The report ends early: at line 3 the log has an empty line, which ends a log, so the 16 bytes after it ' +
			'were not read. The report holds what comes before: 6 lines.',
	);
	assert.equal(
		status['ctrl-z.exp'],
		'The report ends early: at line 3 the log has a Ctrl-Z, which ends a DOS text file, so the 16 bytes ' +
			'after it were not read. The report holds what comes before: 6 lines.',
	);
	assert.equal(
		await page
			.locator('section.log .save')
			.nth(first + 10)
			.textContent(),
		'Save exp.prn',
	);
	assert.equal((await page.evaluate(() => window.caught_names)).pop(), 'exp.prn');
	assert.deepEqual(page.errors, []);
	await page.close();
});

// Counts, in window.workers, the page's workers alive now, the most that
// lived at once, and all it started.
/** @param {Page} page */
function count_workers(page) {
	return page.evaluate(count_workers_in_page);
}

test('logs run one at a time, and a waiting one can be cancelled or removed', async () => {
	const page = await open_page();
	assert.equal(await page.locator('#print').isDisabled(), true, 'nothing to print yet');
	await count_workers(page);
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	const big = big_log;
	// The same file twice, and a waiting log cancelled and another removed.
	await page.setInputFiles('#log', [big, sample, sample, sample]);
	await page.locator('section.log .cancel').nth(1).click();
	await page.locator('section.log .remove').nth(2).click();
	await page.waitForFunction(
		() =>
			[...document.querySelectorAll('section.log')].every(
				(s) => !['waiting', 'running'].includes(/** @type {HTMLElement} */ (s).dataset.state ?? ''),
			),
		null,
		{ timeout: 600000 },
	);
	const shown = await sections(page, 0);
	assert.equal(shown.length, 3);
	assert.match(shown[0].status, /^The report is complete/);
	assert.equal(shown[1].status, 'Cancelled before it started.');
	assert.match(shown[2].status, /^The report is complete/);
	assert.equal(shown[2].text, printed_text(linux_report(fs.readFileSync(sample)).report));
	assert.equal(await page.evaluate(() => window.workers.most), 1, 'one log at a time');
	assert.equal(await page.locator('#print').isDisabled(), false);
	// The same file chosen again on its own gets a report again: a browser
	// tells of a choice only when it differs from the input's last, so the
	// input is left empty after each.
	assert.equal(
		await page.evaluate(
			() => /** @type {FileList} */ (/** @type {HTMLInputElement} */ (document.getElementById('log')).files).length,
		),
		0,
	);
	await choose(page, [sample]);
	assert.equal(await page.locator('section.log').count(), 4);
	await page.locator('section.log .remove').nth(3).click();
	// A running log removed: the next one runs.
	await page.setInputFiles('#log', [big, sample]);
	await page.waitForFunction(
		() => /** @type {HTMLProgressElement} */ (document.querySelectorAll('section.log progress')[3]).value > 0,
	);
	await page.locator('section.log .remove').nth(3).click();
	await page.waitForFunction(
		() =>
			/** @type {HTMLElement | undefined} */ (document.querySelectorAll('section.log')[3])?.dataset.state === 'done',
	);
	assert.equal(await page.locator('section.log').count(), 4);
	assert.match((await sections(page, 3))[0].status, /^The report is complete: 7 lines\./);
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Cancel stops a running log for good, and a finished log hides its progress, marked failed only when it failed', async () => {
	const page = await open_page();
	await count_workers(page);
	const big = big_log;
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await page.setInputFiles('#log', [big]);
	await page.waitForFunction(
		() => /** @type {HTMLProgressElement} */ (document.querySelector('section.log progress')).value > 0,
	);
	await page.locator('section.log .cancel').click();
	assert.equal(await page.evaluate(() => window.workers.live), 0, 'the worker is stopped');
	// The same log again, to its end, after the Cancel: by then the log
	// cancelled would have had its report, and nothing of it has come.
	await choose(page, [big]);
	const section = page.locator('section.log').first();
	const cancelled = await section.evaluate((/** @type {Element} */ s) => ({
		status: /** @type {HTMLElement} */ (s.querySelector('.status')).textContent,
		report: /** @type {HTMLElement} */ (s.querySelector('pre.report')).textContent,
		failed: s.classList.contains('failed'),
		progress: /** @type {HTMLProgressElement} */ (s.querySelector('progress')).hidden,
		cancel: /** @type {HTMLButtonElement} */ (s.querySelector('.cancel')).hidden,
	}));
	assert.match(cancelled.status || '', /^Cancelled after reading [\d,]+ of [\d,]+ bytes\./);
	assert.deepEqual(
		{ ...cancelled, status: '' },
		{ status: '', report: '', failed: true, progress: true, cancel: true },
	);
	// A log that gives its report, and one that does not.
	await choose(page, [sample]);
	await choose(page, [{ name: 'not-a-log.exp', mimeType: 'text/plain', buffer: Buffer.from('T  1 0000 0100\r\n') }]);
	const finished = await page.evaluate(() =>
		[...document.querySelectorAll('section.log')].slice(2).map((s) => ({
			failed: s.classList.contains('failed'),
			progress: /** @type {HTMLProgressElement} */ (s.querySelector('progress')).hidden,
		})),
	);
	assert.deepEqual(finished, [
		{ failed: false, progress: true },
		{ failed: true, progress: true },
	]);
	assert.deepEqual(page.errors, []);
	await page.close();
});

// In the page: the program waits ms milliseconds for a slice of the log,
// where it would wait two minutes.
/** @param {number} ms */
function slice_wait_in_page(ms) {
	window.Worker = class extends window.Worker {
		/**
		 * @param {any} message
		 * @param {any} [transfer]
		 */
		postMessage(message, transfer) {
			super.postMessage(message?.slice_wait ? { ...message, slice_wait: ms } : message, transfer);
		}
	};
}

// Each read of a file that the page makes waits until the test lets it
// go, while window.holding_reads is set: window.let_read_go() lets the
// first read still held finish, and settles once the page has had its
// bytes. window.reads counts them.
/** @param {Page} page */
function hold_reads(page) {
	return page.evaluate(() => {
		window.reads = 0;
		window.holding_reads = true;
		/** @type {(() => Promise<unknown>)[]} */
		const held = [];
		const whole = Blob.prototype.arrayBuffer;
		Blob.prototype.arrayBuffer = function () {
			if (!window.holding_reads) return whole.call(this);
			window.reads++;
			return new Promise((resolve, reject) => {
				held.push(() => whole.call(this).then(resolve, reject));
			});
		};
		window.let_read_go = async () => {
			const go = held.shift();
			if (go !== undefined) await go();
			// A task later the page has taken what the read gave.
			await new Promise((resolve) => setTimeout(resolve));
		};
	});
}

test('a file that the browser will not read, from its start or part way, is said so', async () => {
	const page = await open_page({ reads_as_webkit: true });
	// The page's reads of a slice of the log that starts at window.fail_at
	// or after fail.
	await page.evaluate(() => {
		const read = Blob.prototype.arrayBuffer;
		Blob.prototype.arrayBuffer = function () {
			const { start } = /** @type {Blob & { start?: number }} */ (this);
			return (start ?? 0) >= window.fail_at
				? Promise.reject(new DOMException('gone', 'NotReadableError'))
				: read.call(this);
		};
		const slice = Blob.prototype.slice;
		/**
		 * @param {number} [start]
		 * @param {number} [end]
		 * @param {string} [type]
		 */
		Blob.prototype.slice = function (start, end, type) {
			const part = slice.call(this, start, end, type);
			return this instanceof File ? Object.assign(part, { start: start ?? 0 }) : part;
		};
		window.fail_at = 0;
	});
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	let [shown] = await sections(page, await choose(page, [sample]));
	assert.equal(shown.status, 'No report: the file could not be read.');
	assert.equal(shown.text, '');
	// Past the first slice of the 50 MB log: the rows read before it.
	await page.evaluate(() => {
		window.fail_at = 1;
	});
	[shown] = await sections(page, await choose(page, [big_log]));
	assert.equal(
		shown.status,
		'The file could not be read to its end. These are the rows read before that; ' +
			'the totals line is left out, since its totals would be wrong.',
	);
	assert.notEqual(shown.text, '');
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('a name shows its invisible characters as marks, and Save offers a name that every file system takes', async () => {
	const page = await open_page();
	const sample = fs.readFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp'));
	const long = 'L'.repeat(150) + 'R'.repeat(150) + '.exp';
	const first = await choose(
		page,
		['report\u202egpj.exp', long, '...'].map((name) => ({ name, mimeType: 'text/plain', buffer: sample })),
	);
	const shown = await sections(page, first);
	assert.equal(shown[0].name, 'report[U+202E]gpj.exp');
	const labels = await page.evaluate(() =>
		[...document.querySelectorAll('section.log')][0].outerHTML.match(/aria-label="[^"]*"/g),
	);
	assert.deepEqual(labels, [
		'aria-label="Part of report[U+202E]gpj.exp read"',
		'aria-label="Remove the report of report[U+202E]gpj.exp"',
		'aria-label="Report of report[U+202E]gpj.exp"',
	]);
	const saves = await page.locator('section.log .save').allTextContents();
	assert.equal(saves[first], 'Save report[U+202E]gpj.prn');
	assert.match(saves[first + 1], /^Save L+\u2026R+\.prn$/);
	assert.equal(Buffer.byteLength(saves[first + 1].slice('Save '.length)), 240);
	assert.equal(saves[first + 2], 'Save report.prn');
	const names = await page.evaluate(() => window.caught_names);
	assert.deepEqual(
		names,
		saves.slice(first).map((/** @type {string} */ label) => label.slice('Save '.length)),
	);
	for (const name of names) assert.ok(Buffer.byteLength(name) <= 240, name);
	await page.close();
});

test('the page reads a log a slice at a time as the program asks, and no further than it reads', async () => {
	const page = await open_page({ reads_as_webkit: true });
	// The most that any read of the page's took at once, how many it made,
	// and the most slices that were under way at once: the three bytes
	// read after a run, to tell a byte-order mark, may be read while the
	// worker's last slice still is.
	await page.evaluate(() => {
		Object.assign(window, { largest_read: 0, reads: 0, slices: 0, settled_slices: 0, most_reads: 0 });
		const read = Blob.prototype.arrayBuffer;
		Blob.prototype.arrayBuffer = function () {
			window.largest_read = Math.max(window.largest_read, this.size);
			window.reads++;
			if (this.size <= 3) return read.call(this);
			window.slices++;
			window.most_reads = Math.max(window.most_reads, window.slices - window.settled_slices);
			return read.call(this).finally(() => window.settled_slices++);
		};
	});
	const reads = () =>
		page.evaluate(() => ({ largest: window.largest_read, reads: window.reads, most: window.most_reads }));
	// A file of zeros is no log: the program stops at its first line,
	// and the page reads no further than the slice that holds it and
	// those ahead of it, and then the three bytes that tell whether it
	// starts with a byte-order mark; the file is longer.
	const zeros = path.join(scratch, 'zeros.exp');
	fs.writeFileSync(zeros, Buffer.alloc((slices_held + 2) * slice_size));
	const [shown] = await sections(page, await choose(page, [zeros]));
	fs.rmSync(zeros);
	assert.equal(
		shown.status,
		'No report: this is not a timing log. Its first line is not a header record (a line that starts with H).',
	);
	assert.deepEqual(await reads(), { largest: slice_size, reads: slices_held + 1, most: slices_ahead });
	// The 50 MB log: a slice at a time, never more than slices_ahead
	// under way.
	await choose(page, [big_log]);
	const big = await reads();
	assert.equal(big.largest, slice_size);
	assert.equal(big.most, slices_ahead);
	assert.ok(big.reads >= 2 + Math.ceil(fs.statSync(big_log).size / slice_size), String(big.reads));
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Cancel and Remove hold while the page reads a slice for the program', async () => {
	const page = await open_page({ reads_as_webkit: true });
	await count_workers(page);
	await hold_reads(page);
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await page.setInputFiles('#log', [sample, sample, sample]);
	/** @param {number} count */
	const reads_asked = (count) => page.waitForFunction((/** @type {number} */ n) => window.reads === n, count);
	const let_go = () => page.evaluate(() => window.let_read_go());
	// The first is cancelled and the second removed while the page reads
	// their slice; the third gets its report. Each read held so, once let
	// go, comes to a worker that is no longer there.
	await reads_asked(1);
	await page.locator('section.log .cancel').first().click();
	await let_go();
	await reads_asked(2);
	await page.locator('section.log .remove').nth(1).click();
	await let_go();
	await reads_asked(3);
	await page.evaluate(() => {
		window.holding_reads = false;
	});
	await let_go();
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 2,
	);
	const shown = await sections(page, 0);
	assert.equal(shown.length, 2);
	assert.equal(shown[0].status, 'Cancelled after reading 0 of 67 bytes. Choose the log again for its report.');
	assert.equal(shown[0].text, '');
	assert.match(shown[1].status, /^The report is complete/);
	assert.equal(shown[1].text, printed_text(linux_report(fs.readFileSync(sample)).report));
	assert.deepEqual(await page.evaluate(() => window.workers), { live: 0, most: 1, started: 3 });
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Cancel and Remove stop a Save that makes the report again, and nothing is saved', async () => {
	const page = await open_page();
	await count_workers(page);
	/** @type {string[]} */
	const downloads = [];
	page.on('download', (download) => downloads.push(download.suggestedFilename()));
	const big = big_log;
	await choose(page, [big]);
	const status = await page.locator('.status').textContent();
	// Cancel, which is there while the Save runs.
	await page.click('.save');
	assert.equal(await page.locator('.cancel').isVisible(), true, 'a Cancel while the Save runs');
	await page.waitForFunction(() => /** @type {HTMLProgressElement} */ (document.querySelector('progress')).value > 0);
	await page.click('.cancel');
	assert.equal(await page.locator('.status').textContent(), status + ' The report was not saved: Save was cancelled.');
	assert.equal(await page.locator('.save').isDisabled(), false);
	assert.equal(await page.locator('progress').isVisible(), false);
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	// Remove, at once after Save; then the same log's Save to its download,
	// by when the one removed would have been downloaded too.
	await page.click('.save');
	await page.click('.remove');
	await choose(page, [big]);
	await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.click('.save')]);
	assert.deepEqual(downloads, [path.basename(big, '.exp') + '.prn']);
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	assert.deepEqual(page.errors, []);
	await page.close();
});

// In the page: the SHA-256 of what the chosen file was given.
async function chosen_digest() {
	const bytes = await new Blob(window.chosen.blocks).arrayBuffer();
	return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
		.map((b) => b.toString(16).padStart(2, '0'))
		.join('');
}

test('Save into a chosen file writes the report as the program makes it, and says when a Save does not reach the disk', async () => {
	const page = await open_page();
	await count_workers(page);
	/** @type {string[]} */
	const downloads = [];
	page.on('download', (download) => downloads.push(download.suggestedFilename()));
	await page.evaluate(choose_files_in_page);
	const big = big_log;
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await choose(page, [big, sample]);
	const [big_status, sample_status] = await page.locator('.status').allTextContents();
	const digest = (/** @type {string} */ log) =>
		crypto
			.createHash('sha256')
			.update(child_process.spawnSync(linux, [log], { maxBuffer: 1 << 30 }).stdout)
			.digest('hex');
	/** @param {'chosen' | 'cancelled' | 'refused' | 'full'} to */
	const answer = (to) =>
		page.evaluate((/** @type {string} */ a) => {
			window.answer = a;
			window.chosen = { names: [], blocks: [], largest: 0, closed: false, aborted: false };
		}, to);
	// Saves the n'th report, the choice of file answering so; gives the
	// section's status after it.
	/**
	 * @param {number} n
	 * @param {'chosen' | 'cancelled' | 'full'} to
	 */
	const save = async (n, to) => {
		await answer(to);
		await page.locator('.save').nth(n).click();
		await page.waitForFunction(
			(/** @type {number} */ i) => !(/** @type {HTMLButtonElement} */ (document.querySelectorAll('.save')[i]).disabled),
			n,
			{ timeout: 120000 },
		);
		return page.locator('.status').nth(n).textContent();
	};
	const chosen = () => page.evaluate(() => ({ ...window.chosen, blocks: window.chosen.blocks.length }));

	// The large report, made again into the file a block at a time.
	assert.equal(await save(0, 'chosen'), big_status + ' The report was saved as chosen.prn.');
	let file = await chosen();
	assert.deepEqual(file.names, [path.basename(big, '.exp') + '.prn']);
	assert.ok(file.closed && !file.aborted && file.blocks > 10 && file.largest <= 1 << 22, JSON.stringify(file));
	assert.equal(await page.evaluate(chosen_digest), digest(big));
	// The kept one, as it is.
	assert.equal(await save(1, 'chosen'), sample_status + ' The report was saved as chosen.prn.');
	assert.equal(await page.evaluate(chosen_digest), digest(sample));

	// A file that fails stops the run; a file not chosen saves nothing.
	assert.equal(
		await save(0, 'full'),
		big_status + ' The report was not saved: writing chosen.prn failed (QuotaExceededError).',
	);
	file = await chosen();
	assert.ok(!file.closed && file.blocks === 2, JSON.stringify(file));
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	assert.equal(await save(1, 'cancelled'), sample_status + ' The report was not saved: no file was chosen.');
	// Cancel while the report is made again leaves the file as it was.
	await answer('chosen');
	await page.locator('.save').nth(0).click();
	await page.waitForFunction(() => window.chosen.blocks.length > 0);
	await page.locator('.cancel').nth(0).click();
	file = await chosen();
	assert.ok(file.aborted && !file.closed, JSON.stringify(file));
	assert.equal(
		await page.locator('.status').nth(0).textContent(),
		big_status + ' The report was not saved: Save was cancelled.',
	);
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	// A log changed since its report was made leaves the file as it was.
	const changing = path.join(scratch, 'changing.exp');
	fs.copyFileSync(big, changing);
	await choose(page, [changing]);
	const changing_status = await page.locator('.status').nth(2).textContent();
	fs.appendFileSync(changing, 'T  1 0000 0100\r\n');
	assert.equal(
		await save(2, 'chosen'),
		changing_status +
			' The report was not saved: the log has changed since it was made. Choose the log again for its report.',
	);
	file = await chosen();
	assert.ok(file.aborted && !file.closed, JSON.stringify(file));
	fs.rmSync(changing);
	assert.deepEqual(downloads, []);

	// Where the browser will not offer a file, a download, as elsewhere.
	await answer('refused');
	const [download] = await Promise.all([page.waitForEvent('download'), page.locator('.save').nth(1).click()]);
	assert.equal(download.suggestedFilename(), 'run3.prn');
	// A report that the browser cannot read back is said so, not downloaded.
	await page.evaluate(() => {
		Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('Could not read.', 'NotReadableError'));
	});
	await page.locator('.save').nth(1).click();
	await page.waitForFunction(() => /not saved/.test(document.querySelectorAll('.status')[1].textContent || ''));
	assert.match(
		(await page.locator('.status').nth(1).textContent()) ?? '',
		/ The report was not saved: this browser could not hold all [\d,]+ bytes of it \(NotReadableError\)\. The tolvaner program makes the same report from the log\.$/,
	);
	assert.deepEqual(downloads, ['run3.prn']);
	assert.deepEqual(page.errors, []);
	await page.close();
});

// In the page: each worker started waits for its log, and so runs on,
// until window.let_workers_go() hands every one held its log; the
// workers started after that are not held.
function hold_workers_in_page() {
	/** @type {(() => void)[] | null} */
	let held = [];
	window.let_workers_go = () => {
		for (const go of held || []) go();
		held = null;
	};
	window.Worker = class extends window.Worker {
		/**
		 * @param {any} message
		 * @param {any} [transfer]
		 */
		postMessage(message, transfer) {
			if (held) held.push(() => super.postMessage(message, transfer));
			else super.postMessage(message, transfer);
		}
	};
}

// In the page: the next worker started is given a module that does not
// compile, so that its run fails.
function break_next_worker_in_page() {
	window.break_next_worker = false;
	window.Worker = class extends window.Worker {
		/**
		 * @param {any} message
		 * @param {any} [transfer]
		 */
		postMessage(message, transfer) {
			if (window.break_next_worker) message = { ...message, module_bytes: new Uint8Array([0, 0x61, 0x73, 0x6d]) };
			window.break_next_worker = false;
			super.postMessage(message, transfer);
		}
	};
}

// A page with the reports of the 50 MB log, too large to keep, and of
// the sample, kept; its workers counted, the next one breakable, its
// downloads caught in downloads.
async function open_big_and_sample() {
	const page = await open_page();
	await count_workers(page);
	await page.evaluate(break_next_worker_in_page);
	/** @type {string[]} */
	/** @type {string[]} */
	const downloads = [];
	page.on('download', (download) => downloads.push(download.suggestedFilename()));
	await choose(page, [big_log, path.resolve(import.meta.dirname, '../../examples/run3.exp')]);
	const [big_status] = await page.locator('.status').allTextContents();
	return { page, downloads, big_status };
}

test('a Save whose run of the program fails says so, and Save can be pressed again', async () => {
	const { page, big_status } = await open_big_and_sample();
	await page.evaluate(() => {
		window.break_next_worker = true;
	});
	await page.locator('.save').nth(0).click();
	await page.waitForFunction(() => /not saved/.test(document.querySelectorAll('.status')[0].textContent || ''), null, {
		timeout: 20000,
	});
	const status = /** @type {string} */ (await page.locator('.status').nth(0).textContent());
	assert.ok(
		status.startsWith(big_status + ' The report was not saved: this browser could not run the program'),
		status,
	);
	assert.equal(await page.locator('.save').nth(0).isDisabled(), false);
	assert.equal(await page.locator('section.log').nth(0).getAttribute('data-state'), 'done');
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Save by the keyboard hands the focus to its Cancel, and Cancel gives it back', async () => {
	const { page, big_status } = await open_big_and_sample();
	await page.locator('.save').nth(0).focus();
	await page.keyboard.press('Enter');
	await page.waitForFunction(() => document.activeElement?.classList.contains('cancel'), null, { timeout: 5000 });
	await page.keyboard.press('Enter');
	assert.equal(
		await page.locator('.status').nth(0).textContent(),
		big_status + ' The report was not saved: Save was cancelled.',
	);
	assert.equal(await page.evaluate(() => document.activeElement?.className), 'save');
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Save into a chosen file by the keyboard ends with the focus on Save: a kept report, one made again, and a Cancel', async () => {
	const { page } = await open_big_and_sample();
	await page.evaluate(choose_files_in_page);
	const focused = () => page.evaluate(() => document.activeElement?.className);
	// Presses Save of the n'th report, and Cancel too when cancel is set,
	// by the keyboard; waits until the chosen file has closed or been left
	// as it was and Save can be pressed again.
	/**
	 * @param {number} n
	 * @param {boolean} cancel
	 */
	const save = async (n, cancel) => {
		await page.evaluate(() => {
			window.answer = 'chosen';
			window.chosen = { names: [], blocks: [], largest: 0, closed: false, aborted: false };
		});
		await page.locator('.save').nth(n).focus();
		await page.keyboard.press('Enter');
		if (cancel) {
			await page.waitForFunction(() => document.activeElement?.classList.contains('cancel'));
			await page.keyboard.press('Enter');
		}
		await page.waitForFunction(
			(/** @type {number} */ i) =>
				(window.chosen.closed || window.chosen.aborted) &&
				!(/** @type {HTMLButtonElement} */ (document.querySelectorAll('.save')[i]).disabled),
			n,
			{ timeout: 120000 },
		);
		return page.evaluate(
			(/** @type {number} */ i) => ({
				focus: document.activeElement?.className,
				saved: /saved as chosen\.prn\.$/.test(document.querySelectorAll('.status')[i].textContent || ''),
			}),
			n,
		);
	};
	assert.deepEqual(await save(1, false), { focus: 'save', saved: true }, 'the kept report');
	assert.deepEqual(await save(0, false), { focus: 'save', saved: true }, 'the report made again');
	assert.equal((await save(0, true)).focus, 'save', 'a Save cancelled');
	assert.equal(await focused(), 'save');
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('while a chosen file closes the focus is on Print, and a Remove of the next report leaves it on a control that takes it', async () => {
	const page = await open_page();
	await page.evaluate(choose_files_in_page);
	await page.evaluate(closing_in_page, 'held');
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await choose(page, [sample, sample]);
	const focused = () => page.evaluate(focused_in_page);
	// Save A by the keyboard: while its file closes, the focus is on its
	// Print, and a second Enter prints, which loses nothing.
	await page.locator('.save').first().focus();
	await page.keyboard.press('Enter');
	// The file closes once it has the whole report: Cancel is gone.
	await page.waitForFunction(
		() =>
			/** @type {HTMLElement} */ (document.querySelector('.cancel')).hidden &&
			/Saving the report…$/.test(document.querySelector('.status')?.textContent || ''),
	);
	assert.equal(await focused(), '0 print-one');
	// B's Remove, by the keyboard: B goes, and the focus goes to A's first
	// control that can take it, its Print, not its Save that waits for the
	// file, nor the page's body.
	await page.locator('.remove').nth(1).focus();
	await page.keyboard.press('Enter');
	await page.waitForFunction(() => document.querySelectorAll('section.log').length === 1);
	assert.equal(await focused(), '0 print-one');
	// Once the file has closed, the focus is back on Save.
	await page.evaluate(() => window.let_close());
	await page.waitForFunction(() =>
		/saved as chosen\.prn\.$/.test(document.querySelector('.status')?.textContent || ''),
	);
	assert.equal(await focused(), '0 save');
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Remove while the page reads back a report to download it downloads nothing, kept or made again', async () => {
	const { page, downloads } = await open_big_and_sample();
	await page.evaluate(() => {
		window.reads = 0;
		window.object_urls = 0;
		const read = Blob.prototype.arrayBuffer;
		Blob.prototype.arrayBuffer = function () {
			if (this.size !== 1) return read.call(this);
			/** @type {HTMLElement} */ (
				document.querySelectorAll('section.log')[window.remove_at].querySelector('.remove')
			).click();
			const back = read.call(this);
			const settled = () => window.reads++;
			back.then(settled, settled);
			return back;
		};
		// A download starts with the blob's URL, made at once.
		const create = URL.createObjectURL;
		URL.createObjectURL = (blob) => {
			window.object_urls++;
			return create(blob);
		};
	});
	for (const at of [1, 0]) {
		await page.evaluate((/** @type {number} */ n) => {
			window.remove_at = n;
		}, at);
		await page.locator('.save').nth(at).click();
		await page.waitForFunction((/** @type {number} */ n) => document.querySelectorAll('section.log').length === n, at, {
			timeout: 120000,
		});
	}
	// Once both reads back have come, a task later, a download would have
	// begun.
	await page.waitForFunction(() => window.reads === 2);
	await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
	assert.equal(await page.evaluate(() => window.object_urls), 0);
	assert.deepEqual(downloads, []);
	assert.equal(await page.evaluate(() => window.workers.live), 0);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('a Cancel pressed as the chosen file closes leaves a file that holds the report, and says so', async () => {
	const page = await open_page();
	await page.evaluate(choose_files_in_page);
	// The moment the page closes the file, its Cancel is pressed.
	await page.evaluate(closing_in_page, 'cancelled');
	const big = big_log;
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	for (const log of [big, sample]) {
		await choose(page, [log]);
		const status = await page.locator('.status').last().textContent();
		await page.locator('.save').last().click();
		await page.waitForFunction(() => window.chosen.closed || window.chosen.aborted, null, { timeout: 120000 });
		await page.waitForFunction(
			() =>
				!(
					/** @type {HTMLButtonElement} */ (
						document.querySelectorAll('.save')[document.querySelectorAll('.save').length - 1]
					).disabled
				),
		);
		const file = await page.evaluate(() => ({ closed: window.chosen.closed, aborted: window.chosen.aborted }));
		assert.deepEqual(file, { closed: true, aborted: false }, log);
		assert.equal(
			await page.locator('.status').last().textContent(),
			status + ' The report was saved as chosen.prn.',
			log,
		);
		await page.evaluate(() => {
			window.chosen = { names: [], blocks: [], largest: 0, closed: false, aborted: false };
		});
	}
	assert.deepEqual(
		await page.evaluate(() => window.cancel_offered),
		[false, false],
		'Cancel offered as the file closes',
	);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('Save offers the name that the browser saves', async () => {
	const page = await open_page();
	const sample = fs.readFileSync(path.resolve(import.meta.dirname, '../../examples/run3.exp'));
	const names = ['.exp', ' leading space.exp', '<b>bold<i>.exp', 'a:b|c?d*e.exp', '\u00e9t\u00e9.exp'];
	const first = await choose(
		page,
		names.map((name) => ({ name, mimeType: 'text/plain', buffer: sample })),
	);
	for (let i = 0; i < names.length; i++) {
		const save = page.locator('section.log .save').nth(first + i);
		const offered = (await save.textContent())?.slice('Save '.length);
		const [download] = await Promise.all([page.waitForEvent('download'), save.click()]);
		assert.equal(download.suggestedFilename(), offered, JSON.stringify(names[i]));
	}
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('runs and Saves made again over one another all end, and every read of a slice with them', async () => {
	const page = await open_page();
	await page.evaluate(overlap_in_page);
	const big = fs.readFileSync(big_log);
	const five = path.join(scratch, 'five.exp');
	fs.writeFileSync(five, big.subarray(0, big.indexOf(10, 5 << 20) + 1));
	// A report too large to keep and one kept; then, each round, a log
	// chosen and both Saved at once, one made again as the log runs.
	await choose(page, [big_log, five]);
	const rounds = 6;
	for (let round = 1; round <= rounds; round++) {
		await page.setInputFiles('#log', [big_log]);
		await page.evaluate(save_first_two_in_page);
		await page
			.waitForFunction(
				(/** @type {number} */ saves) =>
					window.downloads === saves &&
					[...document.querySelectorAll('section.log')].every(
						(s) =>
							/** @type {HTMLElement} */ (s).dataset.state === 'done' &&
							!(/** @type {HTMLButtonElement} */ (s.querySelector('.save')).disabled),
					),
				2 * round,
				{ timeout: 150000 },
			)
			.catch(async (/** @type {Error} */ error) => {
				const where = await page.evaluate(overlap_state_in_page);
				throw new Error(`round ${round}: ${error.message}\n${JSON.stringify(where, null, 1)}`);
			});
	}
	const state = await page.evaluate(overlap_state_in_page);
	fs.rmSync(five);
	assert.equal(state.sections.length, 2 + rounds);
	assert.equal(state.downloads, 2 * rounds);
	assert.deepEqual(state.reads_under_way, []);
	for (const section of state.sections) assert.match(section, /^done: The report is complete/);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('a slice of the log that the browser does not give ends its run, and says so', async () => {
	const page = await open_page({ reads_as_webkit: true });
	// The program waits half a second for a slice, not two minutes.
	await page.evaluate(slice_wait_in_page, 500);
	await hold_reads(page);
	const status = () => page.locator('section.log .status').last().textContent();
	const done = (/** @type {number} */ count) =>
		page.waitForFunction(
			(n) => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === n,
			count,
		);
	// The sample's one slice, held.
	await page.setInputFiles('#log', [path.resolve(import.meta.dirname, '../../examples/run3.exp')]);
	await done(1);
	const stalled =
		'the browser stopped giving the page the bytes of the file, and gave it none for longer than a disk or a ' +
		'network share that still works takes.';
	assert.equal(await status(), 'No report: ' + stalled + ' Choose the log again for its report.');
	// The 50 MB log's first slice given, the next held: its rows up to
	// there. The sample's read, first in the queue, goes to no worker.
	await page.evaluate(() => {
		window.reads = 0;
	});
	await page.setInputFiles('#log', [big_log]);
	await page.waitForFunction(() => window.reads >= 2);
	await page.evaluate(() => window.let_read_go());
	await page.evaluate(() => window.let_read_go());
	await done(2);
	assert.equal(
		await status(),
		'The report ends where ' +
			stalled +
			' These are the rows read before that; the totals line is left out, since its totals would be wrong. ' +
			'Choose the log again for its report.',
	);
	assert.ok((await page.locator('section.log pre.report').last().textContent())?.includes('|'));
	assert.deepEqual(page.errors, []);
	await page.close();
});

test("a slice's stream that never gives its bytes is let be, and the slice read whole", async () => {
	const page = await open_page();
	// The third read of a stream into a buffer never settles; the page
	// waits 50 ms for a stream where it would wait 20 s, and the program
	// 2 s for a slice where it would wait two minutes.
	await page.evaluate(() => {
		const read = ReadableStreamBYOBReader.prototype.read;
		let count = 0;
		ReadableStreamBYOBReader.prototype.read = function (/** @type {any} */ view) {
			return ++count === 3 ? new Promise(() => {}) : read.call(this, view);
		};
		const set = window.setTimeout;
		window.setTimeout = /** @type {typeof setTimeout} */ (
			(/** @type {any} */ run, /** @type {number} */ ms, /** @type {any[]} */ ...rest) =>
				set(run, ms === 20000 ? 50 : ms, ...rest)
		);
	});
	await page.evaluate(slice_wait_in_page, 2000);
	await page.setInputFiles('#log', [big_log]);
	await page.waitForFunction(
		() => document.querySelector('section.log:not([data-state=waiting],[data-state=running])') !== null,
		null,
		{
			timeout: 120000,
		},
	);
	const status = await page.locator('.status').textContent();
	assert.match(status || '', /^The report is complete: 1,40\d,\d{3} lines\./);
	// Its totals line is the Linux build's: every slice came.
	const totals = linux_report(fs.readFileSync(big_log)).report.toString('latin1').trimEnd().split('\r\n').at(-1);
	const shown = await page.evaluate(() =>
		document.querySelector('pre.report')?.textContent?.trimEnd().split('\n').at(-1),
	);
	assert.equal(shown, totals);
	assert.deepEqual(page.errors, []);
	await page.close();
});

test('a run that fails in its worker says so, and the next log still runs', async () => {
	const page = await open_page();
	// The first worker is given a module that does not compile.
	await page.evaluate(() => {
		let first = true;
		window.Worker = class extends window.Worker {
			/**
			 * @param {any} message
			 * @param {any} [transfer]
			 */
			postMessage(message, transfer) {
				if (first) message = { ...message, module_bytes: new Uint8Array([0, 0x61, 0x73, 0x6d]) };
				first = false;
				super.postMessage(message, transfer);
			}
		};
	});
	const sample = path.resolve(import.meta.dirname, '../../examples/run3.exp');
	await page.setInputFiles('#log', [sample, sample]);
	await page.waitForFunction(
		() => document.querySelectorAll('section.log:not([data-state=waiting],[data-state=running])').length === 2,
		null,
		{
			timeout: 30000,
		},
	);
	const shown = await sections(page, 0);
	assert.match(
		shown[0].status,
		/^No report: this browser could not run the program on this log \(.+\)\. Another browser/,
	);
	assert.match(shown[1].status, /^The report is complete/);
	await page.close();
});

test("in a narrow window a report's lines do not wrap", async () => {
	const page = await open_page();
	await page.setViewportSize({ width: 420, height: 700 });
	await choose(page, [path.resolve(import.meta.dirname, '../../examples/run3.exp')]);
	const boxes = await page.evaluate(() => {
		const pre = /** @type {HTMLElement} */ (document.querySelector('pre.report'));
		const range = document.createRange();
		range.selectNodeContents(pre);
		const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
		return {
			lines: pre.textContent.split('\n').length - 1,
			tops: tops.size,
			scrolls: pre.scrollWidth > pre.clientWidth,
		};
	});
	assert.equal(boxes.tops, boxes.lines, 'each line on one line of the screen');
	assert.ok(boxes.scrolls, 'the report scrolls sideways instead');
	await page.close();
});

test('a long report is laid out only where it is on the screen, and is whole to find and print', async () => {
	const page = await open_page();
	const log = many_tests_log();
	await page.evaluate(watch_layout_in_page);
	await choose(page, [{ name: 'long.exp', mimeType: 'text/plain', buffer: log.bytes }]);
	check_layout(await page.evaluate(layout_in_page), log.text, 'chromium');
	await page.close();
});

// Run alone or after the others: a page that runs a log and prints it,
// then every request of the whole run so far.
test('no request leaves the page', async () => {
	const page = await open_page();
	await choose(page, [path.resolve(import.meta.dirname, '../../examples/run3.exp')]);
	await page.pdf({ path: path.join(scratch, 'requests.pdf'), format: 'A4' });
	await page.close();
	const others = requests.filter((url) => url !== page_url && !url.startsWith('blob:'));
	assert.deepEqual(others, []);
	assert.deepEqual(refused, []);
	assert.ok(requests.length > 0);
});
