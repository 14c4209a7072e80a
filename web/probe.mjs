import { chromium } from 'playwright-core';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const page = await browser.newPage();
page.on('console', (m) => console.log('console', m.text()));
await page.goto('file:///tmp/wexp/tolvaner.html');
for (let i = 0; i < 3; i++) {
const t0 = Date.now();
await page.setInputFiles('#log', ['/tmp/big200.exp']);
await page.waitForFunction((n) => document.querySelectorAll('section.log[data-state=done]').length === n, i + 1, { polling: 5 });
console.log('done after', Date.now() - t0);
}
await browser.close();
