// node page-bench.js PAGE ENGINE MEASURE LOG...: opens the page from disk
// in one engine (chromium, firefox or webkit; webkit in the display that
// xvfb-run gives), and prints one line of figures for LOG:
//   run     chooses the logs at once and waits for every report: the
//           seconds from the page's being handed the files to its last
//           report shown, by the page's own clock; the browser's memory
//           idle, at its peak and a few seconds after, the reports shown;
//           and the longest wait of a 10 ms timer from the choice until
//           the last report is shown, the page's longest moment of not
//           answering;
//   answer  chooses one log and has a 10 ms timer tick from then until its
//           report is shown and a second after: the longest wait between
//           two ticks.
// The memory is the sum of the proportional resident sets of the
// browser's processes, every one that this process started, read from
// /proc ten times a second. For the bench; Linux only.
import fs from 'node:fs';
import path from 'node:path';
import { launch_chromium } from './browser.js';
import { open_firefox, open_webkit } from './engines.js';

// The memory of all of root's descendants, each one's proportional share
// of what it has resident, so that the pages they share count once.
/** @param {number} root */
function descendants_kib(root) {
	/** @type {Map<number, number>} */
	const parent = new Map();
	for (const entry of fs.readdirSync('/proc')) {
		if (!/^\d+$/.test(entry)) continue;
		try {
			const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
			parent.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
		} catch {
			// The process has ended.
		}
	}
	let kib = 0;
	for (const pid of parent.keys()) {
		if (pid === root) continue;
		let p = pid;
		while (p > 1 && p !== root) p = parent.get(p) ?? 0;
		if (p !== root) continue;
		try {
			const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
			kib += Number((/^Pss:\s+(\d+)/m.exec(rollup) || [0, 0])[1]);
		} catch {
			// The process has ended.
		}
	}
	return kib;
}

/**
 * What the bench drives an engine by: the tests' own, or Chromium's.
 * @param {string} engine
 * @returns {Promise<Pick<import('./engines.js').Engine, 'open' | 'choose' | 'evaluate' | 'close'>>}
 */
async function open(engine) {
	if (engine === 'firefox') return open_firefox();
	if (engine === 'webkit') return open_webkit();
	const browser = await launch_chromium();
	const page = await browser.newPage({ viewport: { width: 1100, height: 800 } });
	return {
		open: (url) => page.goto(url),
		choose: (paths) => page.setInputFiles('#log', paths),
		evaluate: (fn, argument) => page.evaluate(/** @type {(a: any) => any} */ (fn), argument),
		close: () => browser.close(),
	};
}

/** @typedef {Awaited<ReturnType<typeof open>>} Browser */

const pause = (/** @type {number} */ ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mib = (/** @type {number} */ kib) => Math.round(kib / 1024);

/**
 * @param {Browser} browser
 * @param {number} count
 */
async function all_done(browser, count) {
	while (
		!(await browser.evaluate(
			(/** @type {number} */ n) => document.querySelectorAll('section.log[data-state="done"]').length === n,
			count,
		))
	)
		await pause(20);
}

// Has a 10 ms timer tick in the page from now on, keeping the longest
// wait between two ticks in window.longest_wait.
/** @param {Browser} browser */
function tick(browser) {
	return browser.evaluate(() => {
		window.longest_wait = 0;
		let last = performance.now();
		setInterval(() => {
			const now = performance.now();
			window.longest_wait = Math.max(window.longest_wait, now - last);
			last = now;
		}, 10);
	});
}

const longest_wait = async (/** @type {Browser} */ browser) =>
	`longest wait of a 10 ms timer ${Math.round(await browser.evaluate(() => window.longest_wait))} ms`;

// Keeps, in the page, when the browser hands it the chosen files (the
// change of its input) and when the count'th report is shown, so that a
// run is timed by the page's own clock, not the driver's, whose hand-over
// of the files took 50 to 100 ms in Firefox.
/**
 * @param {Browser} browser
 * @param {number} count
 */
function clock(browser, count) {
	return browser.evaluate((/** @type {number} */ n) => {
		window.chosen_at = 0;
		window.shown_at = 0;
		/** @type {HTMLElement} */ (document.getElementById('log')).addEventListener(
			'change',
			() => {
				window.chosen_at = performance.now();
			},
			{ capture: true },
		);
		new MutationObserver(() => {
			if (!window.shown_at && document.querySelectorAll('section.log[data-state="done"]').length === n)
				window.shown_at = performance.now();
		}).observe(document.body, { subtree: true, attributes: true, childList: true });
	}, count);
}

/**
 * @param {Browser} browser
 * @param {string[]} logs
 */
async function run(browser, logs) {
	const root = process.pid;
	await pause(1000);
	const before = descendants_kib(root);
	let peak = before;
	const sampler = setInterval(() => {
		peak = Math.max(peak, descendants_kib(root));
	}, 100);
	await tick(browser);
	await clock(browser, logs.length);
	await browser.choose(logs);
	await all_done(browser, logs.length);
	const seconds = (await browser.evaluate(() => window.shown_at - window.chosen_at)) / 1000;
	const waited = await longest_wait(browser);
	await pause(3000);
	clearInterval(sampler);
	const after = descendants_kib(root);
	return (
		`${seconds.toFixed(2)} s; memory ${mib(before)} MiB idle, peak +${mib(peak - before)} MiB, ` +
		`after +${mib(after - before)} MiB; ${waited}`
	);
}

/**
 * @param {Browser} browser
 * @param {string[]} logs
 */
async function answer(browser, logs) {
	await tick(browser);
	await browser.choose(logs);
	await all_done(browser, logs.length);
	await pause(1000);
	return longest_wait(browser);
}

(async () => {
	const [page_file, engine, measure, ...logs] = process.argv.slice(2);
	const browser = await open(engine);
	try {
		await browser.open('file://' + path.resolve(page_file));
		const figures = measure === 'answer' ? await answer(browser, logs) : await run(browser, logs);
		const mb = logs.reduce((sum, log) => sum + fs.statSync(log).size, 0) / 1e6;
		console.log(`${engine} ${measure} ${logs.length} log(s), ${mb.toFixed(1)} MB: ${figures}`);
	} finally {
		await browser.close();
	}
})();
