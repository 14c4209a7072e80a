// node page-memory.js PAGE LOG [ENGINE [SECONDS]]: opens the page in Debian's
// chromium (the default) or firefox-esr, headless, has it make the report
// of LOG, and prints how long that took and the peak memory of the
// browser's processes while it ran and after it (the sum of their
// proportional resident sets, read from /proc ten times a second), beside
// what they held before the log was chosen; with SECONDS, the program's
// own time on LOG, the page's time over it. For the bench; Linux only.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch_chromium } = require('./browser.js');
const { open_firefox } = require('./engines.js');

// The memory of all of root's descendants, the browser's processes, which
// this process started: each one's proportional share of what it has
// resident, so that the pages they share count once.
function descendants_kib(root) {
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

// The one face of both engines that this needs.
async function open(engine) {
	if (engine === 'firefox') return open_firefox();
	const browser = await launch_chromium();
	const page = await browser.newPage();
	return {
		open: (url) => page.goto(url),
		choose: (paths) => page.setInputFiles('#log', paths),
		evaluate: (fn, argument) => page.evaluate(fn, argument),
		close: () => browser.close(),
	};
}

(async () => {
	const [page_file, log, engine = 'chromium', native] = process.argv.slice(2);
	const browser = await open(engine);
	await browser.open('file://' + path.resolve(page_file));
	const root = process.pid;
	// Idle: the page open, after a moment to settle.
	await new Promise((resolve) => setTimeout(resolve, 1000));
	const before = descendants_kib(root);
	let peak = before;
	const sampler = setInterval(() => {
		peak = Math.max(peak, descendants_kib(root));
	}, 100);
	const start = Date.now();
	await browser.choose([log]);
	while (
		!(await browser.evaluate(
			() => /** @type {HTMLElement | null} */ (document.querySelector('section.log'))?.dataset.state === 'done',
		))
	)
		await new Promise((resolve) => setTimeout(resolve, 20));
	const seconds = (Date.now() - start) / 1000;
	// And a few seconds after, the report shown.
	await new Promise((resolve) => setTimeout(resolve, 3000));
	clearInterval(sampler);
	const after = descendants_kib(root);
	const ratio = native ? ` (${(seconds / Number(native)).toFixed(1)}x the program's ${native} s)` : '';
	console.log(
		`the page in ${engine} on a ${(fs.statSync(log).size / 1e6).toFixed(0)} MB log: ${seconds.toFixed(1)} s${ratio}; ` +
			`browser's memory ${Math.round(before / 1024)} MiB idle, ${Math.round(peak / 1024)} MiB at its peak ` +
			`(${Math.round((peak - before) / 1024)} MiB more), ${Math.round(after / 1024)} MiB after`,
	);
	await browser.close();
})();
