// A report's section of the page: its heading, status, progress bar,
// controls and report, made once and then drawn as the report's life
// says; a click only says which control it was.
import { element, button } from './dom.js';
import { shown_name } from './messages.js';

/**
 * @typedef {import('./life.js').Event} Event
 * @typedef {import('./life.js').View} View
 * @typedef {import('./life.js').Look} Look
 */

/**
 * @typedef {object} Section
 * @property {HTMLElement} element
 * @property {HTMLElement} status
 * @property {HTMLProgressElement} progress
 * @property {HTMLElement} report
 * @property {HTMLButtonElement} cancel
 * @property {HTMLButtonElement} save
 * @property {HTMLButtonElement} print
 * @property {HTMLButtonElement} remove
 * @property {Look['focus']} focus the control that the last look gave the focus to
 */

// A report is shown in blocks of so many lines, each laid out only while
// it is on the screen or near it, so that the page keeps answering while a
// long one is shown, and a report off the screen holds little more than
// its text.
const block_lines = 100;

/**
 * The section of file's report, whose Save offers name and whose report
 * region is called label; each click is said to feed.
 * @param {File} file
 * @param {string} name
 * @param {string} label
 * @param {(event: Event) => void} feed
 * @returns {Section}
 */
export function make_section(file, name, label, feed) {
	const section = element('section', 'log empty');
	const shown = shown_name(file.name);
	section.append(element('h2', '', shown));
	const status = element('p', 'status');
	status.setAttribute('role', 'status');
	const actions = element('div', 'actions');
	const progress = element('progress');
	progress.max = Math.max(file.size, 1);
	progress.setAttribute('aria-label', 'Part of ' + shown + ' read');
	const report = element('pre', 'report');
	// A region of its own, which the keyboard reaches to scroll it.
	report.tabIndex = 0;
	report.setAttribute('role', 'region');
	report.setAttribute('aria-label', label);
	const made = {
		element: section,
		status,
		progress,
		report,
		cancel: button('cancel', 'Cancel', () => feed({ type: 'cancel' })),
		save: button('save', 'Save ' + name, () => feed({ type: 'save' })),
		print: button('print-one', 'Print', () => feed({ type: 'print' })),
		remove: button('remove', 'Remove', () => feed({ type: 'remove' })),
		/** @type {Look['focus']} */
		focus: 'cancel',
	};
	made.remove.setAttribute('aria-label', 'Remove the report of ' + shown);
	actions.append(progress, made.cancel, made.save, made.print, made.remove);
	section.append(status, actions, report);
	return made;
}

/**
 * Draws the section as look says. A control of its that had the focus and
 * is no longer offered, or no longer usable, hands the focus on to the one
 * that look names, so that the keyboard stays with the report; so does
 * the control that the last look gave the focus to, while it still has
 * it, when look gives it to another: a Save that ends gives it back to
 * Save from the Cancel or the Remove that stood in for it.
 * @param {Section} section
 * @param {Look} look
 */
export function draw(section, look) {
	const had_focus = document.activeElement;
	// waiting, running or done: for scripts that drive the page.
	section.element.dataset.state = look.state;
	if (section.status.textContent !== look.status) section.status.textContent = look.status;
	section.progress.hidden = look.progress === null;
	if (look.progress !== null) section.progress.value = look.progress;
	section.cancel.hidden = !look.cancel;
	section.save.hidden = !look.save;
	section.save.disabled = look.save_disabled;
	section.print.hidden = !look.print;
	section.element.classList.toggle('failed', look.failed);
	section.element.classList.toggle('warning', look.warning);
	const controls = [section.cancel, section.save, section.print, section.remove];
	const lost = controls.some((c) => c === had_focus && (c.hidden || c.disabled));
	const handed_on = had_focus === section[section.focus] && look.focus !== section.focus;
	section.focus = look.focus;
	if (lost || handed_on) {
		const next = section[look.focus];
		(next.hidden || next.disabled ? section.remove : next).focus();
	}
}

// A report's text is one string of two bytes a character once any of
// its characters needs them, as a heading's box drawing does, and a
// browser keeps each block's text as wide as the string it is handed:
// rows handed over a byte a character take half the memory in Chromium.
const one_byte = new TextDecoder('windows-1252');
const codes = new Uint8Array(1 << 16);

/**
 * text from start to end, as a string of one byte a character where every
 * one of them fits in a byte: no character that the page shows is one
 * that windows-1252 reads otherwise, 0x80 to 0x9f.
 * @param {string} text
 * @param {number} start
 * @param {number} end
 */
function narrow(text, start, end) {
	if (end - start > codes.length) return text.slice(start, end);
	for (let i = start; i < end; i++) {
		const code = text.charCodeAt(i);
		if (code > 0xff) return text.slice(start, end);
		codes[i - start] = code;
	}
	return one_byte.decode(codes.subarray(0, end - start));
}

/**
 * Puts view's text in the section's report, a block of lines at a time;
 * together they hold the text as it stands.
 * @param {Section} section
 * @param {View} view
 */
export function show_text(section, view) {
	if (view.text === '') return;
	const text = view.text;
	const blocks = [];
	for (let start = 0; start < text.length;) {
		let end = start;
		let lines = 0;
		while (lines < block_lines && end < text.length) {
			const line_feed = text.indexOf('\n', end);
			end = line_feed === -1 ? text.length : line_feed + 1;
			lines++;
		}
		const block = element('span', 'lines', narrow(text, start, end));
		block.style.setProperty('--lines', String(lines));
		blocks.push(block);
		start = end;
	}
	section.report.replaceChildren(...blocks);
	// The report's widest line sets the print's pitch, for its heading too.
	section.element.style.setProperty('--columns', String(view.columns));
	section.element.classList.remove('empty');
}
