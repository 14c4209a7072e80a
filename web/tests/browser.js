// Debian's chromium, headless, as the page's tests and the bench start it.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

// CHROMIUM, or chromium on the PATH: no browser is downloaded.
function chromium_path() {
	if (process.env.CHROMIUM) return process.env.CHROMIUM;
	for (const folder of (process.env.PATH || '').split(':')) {
		const candidate = path.join(folder, 'chromium');
		if (fs.existsSync(candidate)) return candidate;
	}
	throw new Error('chromium was not found on the PATH; set CHROMIUM');
}

// The browser is kept from reaching out on its own, to updates, sync and
// the like: the page's tests count every request it makes.
function launch_chromium() {
	return chromium.launch({
		executablePath: chromium_path(),
		args: [
			'--disable-background-networking',
			'--disable-component-update',
			'--no-first-run',
			'--disable-sync',
			'--disable-quic',
			'--disable-gpu',
		],
	});
}

export { launch_chromium };
