// node page-memory.js PAGE LOG: opens the page in Debian's chromium,
// headless, has it make the report of LOG, and prints how long that took
// and the peak memory of the browser's processes while it ran (the sum of
// their proportional resident sets, read from /proc ten times a second),
// beside what they held before the log was chosen. For the bench; Linux
// only.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch_chromium } = require('./browser.js');

// The memory of all of root's descendants, the browser's processes, which
// this process started: each one's proportional share of what it has
// resident, so that the pages they share count once.
function descendants_kib(root) {
	const parent = new Map();
	for (const entry of fs.readdirSync('/proc')) {
		if (!/^\d+$/.test(entry))
			continue;
		try {
			const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
			parent.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
		} catch (error) {
			// The process has ended.
		}
	}
	let kib = 0;
	for (const pid of parent.keys()) {
		if (pid === root)
			continue;
		let p = pid;
		while (p > 1 && p !== root)
			p = parent.get(p) ?? 0;
		if (p !== root)
			continue;
		try {
			const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
			kib += Number((/^Pss:\s+(\d+)/m.exec(rollup) || [0, 0])[1]);
		} catch (error) {
			// The process has ended.
		}
	}
	return kib;
}

(async () => {
	const [page_file, log] = process.argv.slice(2);
	const browser = await launch_chromium();
	const page = await browser.newPage();
	await page.goto('file://' + path.resolve(page_file));
	const root = process.pid;
	const before = descendants_kib(root);
	let peak = before;
	const sampler = setInterval(() => {
		peak = Math.max(peak, descendants_kib(root));
	}, 100);
	const start = Date.now();
	await page.setInputFiles('#log', [log]);
	await page.waitForFunction(() => document.querySelector('section.log')?.dataset.state === 'done', null,
		{ timeout: 0, polling: 200 });
	const seconds = (Date.now() - start) / 1000;
	clearInterval(sampler);
	const status = await page.locator('.status').textContent();
	console.log(`the page on a ${(fs.statSync(log).size / 1e6).toFixed(0)} MB log: ${seconds.toFixed(1)} s; ` +
		`browser's memory ${Math.round(before / 1024)} MiB before, ${Math.round(peak / 1024)} MiB at its peak; ` +
		`"${status}"`);
	await browser.close();
})();
