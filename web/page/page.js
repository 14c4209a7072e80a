// The page: each chosen log gets a section of its own and a life that
// step() moves on; the page feeds it every click and every answer of the
// browser's, carries out what step() asks, and draws the section. Logs
// run one after the other, so that the page keeps answering while a long
// log is read.
import { by_id } from './dom.js';
import { shown_name } from './messages.js';
import { new_life, step, look, holds_turn } from './life.js';
import { make_section, draw, show_text } from './section.js';
import { start_worker, make_again, stop_worker, make_view } from './workers.js';
import { choose_file, abort_file, check_report, download } from './saves.js';
import { let_spares_go } from './slices.js';
import { one_at_a_time } from './queue.js';
import { pipe_into } from './pipe.js';

/**
 * A log's report on the page: its life, its section, and what the browser
 * holds for it.
 * @typedef {object} Report
 * @property {import('./life.js').Life} life
 * @property {import('./section.js').Section} section
 * @property {import('./workers.js').Held} held
 * @property {(event: import('./life.js').Event) => void} feed takes the events of its life, one at a time
 */

const reports = by_id('reports');
const print_all = /** @type {HTMLButtonElement} */ (by_id('print'));
const chooser = /** @type {HTMLInputElement} */ (by_id('log'));
const choose_button = by_id('choose');

/** @type {Report[]} the reports on the page, in its order */
const on_page = [];

/**
 * Moves report's life on by event, and carries out what that asks; what
 * the effects answer comes through report.feed, after them.
 * @param {Report} report
 * @param {import('./life.js').Event} event
 */
function take(report, event) {
	const { life, effects } = step(report.life, event);
	report.life = life;
	let turn_over = false;
	for (const effect of effects) {
		if (effect.type === 'turn_over') turn_over = true;
		else carry_out(report, effect, report.feed);
	}
	if (life.state.kind !== 'removed') draw(report.section, look(life));
	print_all.disabled = !on_page.some((r) => r.life.state.kind === 'done' && look(r.life).print);
	if (turn_over) run_next();
}

/**
 * @param {Report} report
 * @param {import('./life.js').Effect} effect
 * @param {(event: import('./life.js').Event) => void} answer
 */
function carry_out(report, effect, answer) {
	const held = report.held;
	switch (effect.type) {
		case 'start_worker':
			return start_worker(held, effect.run, answer);
		case 'make_again':
			return make_again(held, effect.run, answer, effect.stream, effect.expected);
		case 'stop_worker':
			return stop_worker(held);
		case 'make_view':
			return void make_view(held, effect.run, answer, effect.result);
		case 'show_report':
			return show_text(report.section, effect.view);
		case 'choose_file':
			return void choose_file(effect.run, answer, effect.name);
		case 'write_kept':
			return void pipe_into(held, effect.run, answer, effect.report.stream(), effect.stream);
		case 'abort_file':
			return abort_file(held);
		case 'abort_stream':
			return void effect.stream.abort().catch(() => {});
		case 'check_report':
			return void check_report(effect.run, answer, effect.report);
		case 'download':
			return download(effect.report, effect.name);
		case 'print':
			return print_reports([report.section.element]);
		case 'remove_section':
			return remove_section(report);
	}
}

/** @param {File} file */
function add_log(file) {
	const life = new_life(file.size, file.name);
	/** @type {(event: import('./life.js').Event) => void} */
	const feed = one_at_a_time((event) => take(report, event));
	/** @type {Report} */
	const report = {
		life,
		held: { file, size: file.size, worker: null, file_stop: null },
		section: make_section(file, life.name, unique_label('Report of ' + shown_name(file.name)), feed),
		feed,
	};
	draw(report.section, look(report.life));
	reports.append(report.section.element);
	on_page.push(report);
	run_next();
}

/**
 * label, or, where a report on the page has that name already, label and
 * the first count that none has.
 * @param {string} label
 */
function unique_label(label) {
	const taken = new Set(on_page.map((r) => r.section.report.getAttribute('aria-label')));
	if (!taken.has(label)) return label;
	let n = 2;
	while (taken.has(label + ' (' + n + ')')) n++;
	return label + ' (' + n + ')';
}

// The first log that waits runs, when none holds the turn.
function run_next() {
	if (on_page.some((r) => holds_turn(r.life.state))) return;
	const next = on_page.find((r) => r.life.state.kind === 'waiting');
	if (next !== undefined) next.feed({ type: 'start' });
	else let_spares_go();
}

/**
 * The first control of section that can take the focus: shown, and
 * usable; a disabled button cannot.
 * @param {Element | null} section
 * @returns {HTMLElement | null}
 */
const usable_control = (section) =>
	section && /** @type {HTMLElement | null} */ (section.querySelector('button:not([hidden]):not(:disabled)'));

/**
 * The report leaves the page; the keyboard's focus goes to the next
 * report's first control that can take it, or the one before's, or else
 * to the choice of logs.
 * @param {Report} report
 */
function remove_section(report) {
	const section = report.section.element;
	const had_focus = section.contains(document.activeElement);
	const next = section.nextElementSibling;
	const before = section.previousElementSibling;
	section.remove();
	on_page.splice(on_page.indexOf(report), 1);
	if (had_focus) (usable_control(next) || usable_control(before) || choose_button).focus();
}

// Prints one report; the browser's own print, and Print the reports,
// print every report shown.
/** @param {HTMLElement[]} sections */
function print_reports(sections) {
	for (const s of reports.querySelectorAll('.printing')) s.classList.remove('printing');
	document.body.classList.add('printing-some');
	for (const s of sections) s.classList.add('printing');
	window.print();
}
window.addEventListener('afterprint', () => {
	document.body.classList.remove('printing-some');
	for (const s of reports.querySelectorAll('.printing')) s.classList.remove('printing');
});
print_all.disabled = true;

/** @param {FileList | null | undefined} files */
function add_logs(files) {
	for (const file of files || []) add_log(file);
}

// The page's own button opens the browser's choice of files, so that the
// control is in the page's font and says nothing of the last choice.
choose_button.addEventListener('click', () => chooser.click());
chooser.addEventListener('change', () => {
	add_logs(chooser.files);
	chooser.value = '';
});
print_all.addEventListener('click', () => window.print());

// Logs dropped anywhere on the page.
const drop = by_id('drop');
document.addEventListener('dragover', (event) => {
	event.preventDefault();
	drop.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
	if (event.relatedTarget === null) drop.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
	event.preventDefault();
	drop.classList.remove('dropping');
	add_logs(event.dataTransfer?.files);
});
