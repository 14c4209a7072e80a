// The page in the browser engines that its users have beside Chromium,
// from Debian's packages, each driven the way it can be, behind one small
// face that the tests use:
//   firefox  Firefox ESR, headless, by puppeteer-core over WebDriver BiDi;
//   webkit   WebKitGTK's MiniBrowser (Safari's engine), in the display that
//            xvfb-run gives, by WebKitWebDriver through selenium-webdriver.
// Each has open(url), choose(paths), evaluate(function, argument),
// press_enter(), screenshot(file) and close(); Firefox also prints with
// pdf(file, format).
// WebKit's WebDriver cannot print: print-in-webkit.py prints there.
import child_process from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import webdriver from 'selenium-webdriver';

/**
 * What the tests drive an engine by.
 * @typedef {object} Engine
 * @property {string} name
 * @property {string[]} errors what the page threw, where the engine tells
 * @property {(url: string) => Promise<unknown>} open
 * @property {(paths: string[]) => Promise<unknown>} choose
 * @property {(fn: Function, argument?: any) => Promise<any>} evaluate runs fn(argument) in the page, and gives what it gives
 * @property {() => Promise<unknown>} press_enter presses Enter where the keyboard's focus is
 * @property {(file: string) => Promise<unknown>} screenshot
 * @property {((file: string, format: import('puppeteer-core').PaperFormat) => Promise<unknown>) | null} pdf
 * @property {() => Promise<void>} close
 * @property {string | null} downloads the folder that the engine's downloads go to, where the tests can see them
 */

// A program on the PATH, or where the environment variable names it.
/**
 * @param {string} variable
 * @param {...string} candidates
 */
function program(variable, ...candidates) {
	if (process.env[variable]) return process.env[variable];
	for (const candidate of candidates) {
		if (path.isAbsolute(candidate) && fs.existsSync(candidate)) return candidate;
		for (const folder of (process.env.PATH || '').split(':')) {
			const found = path.join(folder, candidate);
			if (fs.existsSync(found)) return found;
		}
	}
	throw new Error(`${candidates.join(' or ')} was not found; set ${variable}`);
}

/** @returns {Promise<Engine>} */
async function open_firefox() {
	const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvaner-downloads-'));
	const browser = await puppeteer.launch({
		browser: 'firefox',
		protocol: 'webDriverBiDi',
		executablePath: program('FIREFOX', 'firefox-esr', 'firefox'),
		headless: true,
		// Kept from reaching out on its own, as the tests count requests.
		extraPrefsFirefox: {
			'app.update.enabled': false,
			'browser.safebrowsing.malware.enabled': false,
			'browser.safebrowsing.phishing.enabled': false,
			'network.captive-portal-service.enabled': false,
			'network.connectivity-service.enabled': false,
			// Each download goes straight to a folder of the tests'.
			'browser.download.dir': downloads,
			'browser.download.folderList': 2,
			'browser.download.useDownloadDir': true,
			'browser.download.always_ask_before_handling_new_types': false,
			'browser.download.start_downloads_in_tmp_dir': false,
		},
	});
	const page = await browser.newPage();
	await page.setViewport({ width: 1100, height: 800 });
	/** @type {string[]} */
	const errors = [];
	page.on('pageerror', (error) => errors.push(error instanceof Error ? error.message : String(error)));
	return {
		name: 'firefox',
		errors,
		open: (url) => page.goto(url),
		choose: async (paths) =>
			/** @type {import('puppeteer-core').ElementHandle<HTMLInputElement>} */ (await page.$('#log')).uploadFile(
				...paths,
			),
		evaluate: (fn, argument) => page.evaluate(/** @type {(a: any) => any} */ (fn), argument),
		press_enter: () => page.keyboard.press('Enter'),
		screenshot: (file) => page.screenshot({ path: file }),
		pdf: (file, format) => page.pdf({ path: file, format }),
		downloads,
		close: async () => {
			await browser.close();
			fs.rmSync(downloads, { recursive: true, force: true });
		},
	};
}

// A free port on the loopback for the driver.
/** @returns {Promise<number>} */
function free_port() {
	return new Promise((resolve, reject) => {
		const server = net.createServer();
		server.listen(0, '127.0.0.1', () => {
			const { port } = /** @type {import('node:net').AddressInfo} */ (server.address());
			server.close(() => resolve(port));
		});
		server.on('error', reject);
	});
}

const minibrowser_places = [
	'/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
	'/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
	'MiniBrowser',
];

/** @returns {Promise<Engine>} */
async function open_webkit() {
	const { Builder, By } = webdriver;
	const port = await free_port();
	const driver_process = child_process.spawn(program('WEBKIT_WEBDRIVER', 'WebKitWebDriver'), [`--port=${port}`], {
		stdio: 'ignore',
	});
	/** @type {any} */
	let driver = null;
	for (let tries = 0; driver === null; tries++) {
		try {
			driver = await new Builder()
				.usingServer(`http://127.0.0.1:${port}`)
				.withCapabilities({
					browserName: 'MiniBrowser',
					'webkitgtk:browserOptions': { binary: program('MINIBROWSER', ...minibrowser_places), args: ['--automation'] },
				})
				.build();
		} catch (error) {
			if (tries > 50) throw error;
			await new Promise((resolve) => setTimeout(resolve, 200));
		}
	}
	await driver.manage().window().setRect({ width: 1100, height: 800 });
	return {
		name: 'webkit',
		errors: [],
		open: (url) => driver.get(url),
		choose: async (paths) => (await driver.findElement(By.id('log'))).sendKeys(paths.join('\n')),
		// The driver waits for a promise that the function returns.
		evaluate: (fn, argument) => driver.executeScript(`return (${fn}).apply(null, arguments)`, argument),
		press_enter: async () => (await driver.switchTo().activeElement()).sendKeys(webdriver.Key.ENTER),
		screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
		pdf: null,
		downloads: null,
		close: async () => {
			await driver.quit();
			driver_process.kill();
		},
	};
}

export { open_firefox, open_webkit, program, minibrowser_places };
