// A report's life, every event in every state, without a browser: each
// state is reached from a new life by the events that lead to it, and
// each event in it either moves it on, as a row of the table says, or
// changes nothing. An answer of an earlier run changes nothing anywhere.
// node --test web/tests/life.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { new_life, step, look, holds_turn } from '../page/life.js';

/**
 * @typedef {import('../page/life.js').Life} Life
 * @typedef {import('../page/life.js').Event} Event
 * @typedef {import('../page/protocol.js').Result} Result
 */

const report = new Blob(['report']);
/** @type {Result} */
const finished = {
	status: 0,
	read_failed: false,
	size: 1000,
	bytes_taken: 1000,
	report,
	report_bytes: 6,
	text: '',
	lines: 5,
	last_line: '',
};
/** @type {Result} */
const too_large = { ...finished, report: null, report_bytes: 1 << 25, lines: 900000 };
const stream = new WritableStream();
/**
 * The view the page made of result, as an event of run's.
 * @param {Result} result
 * @param {Partial<import('../page/life.js').View>} [changes]
 * @returns {(run: number) => Event}
 */
const view_of =
	(result, changes = {}) =>
	(run) => ({
		type: 'view',
		run,
		result,
		view: {
			text: 'x\n',
			columns: 81,
			print: true,
			save: true,
			failed: false,
			warning: false,
			message: 'Shown.',
			...changes,
		},
	});

/**
 * The events of the table, each for the run that run names.
 * @type {Record<string, (run: number) => Event>}
 */
const events = {
	cancel: () => ({ type: 'cancel' }),
	remove: () => ({ type: 'remove' }),
	save: () => ({ type: 'save' }),
	print: () => ({ type: 'print' }),
	start: () => ({ type: 'start' }),
	progress: (run) => ({ type: 'progress', run, position: 500 }),
	result: (run) => ({ type: 'result', run, result: finished }),
	'result, too large to keep': (run) => ({ type: 'result', run, result: too_large }),
	'result, another report': (run) => ({ type: 'result', run, result: { ...too_large, lines: 7 } }),
	refused: (run) => ({ type: 'refused', run, result: { ...finished, status: 255, read_failed: true } }),
	worker_error: (run) => ({ type: 'worker_error', run, message: 'RangeError' }),
	'first_read, a log': (run) => ({ type: 'first_read', run, may_be_a_log: true }),
	'first_read, no log': (run) => ({ type: 'first_read', run, may_be_a_log: false }),
	whole_read: (run) => ({ type: 'whole_read', run, bytes: new ArrayBuffer(8) }),
	'whole_failed, there': (run) => ({ type: 'whole_failed', run, error: 'NotReadableError', there: true }),
	'whole_failed, gone': (run) => ({ type: 'whole_failed', run, error: 'NotFoundError', there: false }),
	view: view_of(finished),
	chosen: (run) => ({ type: 'chosen', run, file_name: 'chosen.prn', stream }),
	not_chosen: (run) => ({ type: 'not_chosen', run }),
	no_chooser: (run) => ({ type: 'no_chooser', run }),
	file_closing: (run) => ({ type: 'file_closing', run }),
	file_closed: (run) => ({ type: 'file_closed', run }),
	file_failed: (run) => ({ type: 'file_failed', run, error: 'QuotaExceededError' }),
	checked: (run) => ({ type: 'checked', run }),
	check_failed: (run) => ({ type: 'check_failed', run, error: 'NotReadableError', size: 3 * 2 ** 30 }),
};

/**
 * The life that events lead to from a new one, each event of the run
 * that the life waits for.
 * @param {...(string | ((run: number) => Event))} path
 */
function reach(...path) {
	let life = new_life(1000, 'run3.exp');
	for (const name of path) life = step(life, (typeof name === 'string' ? events[name] : name)(life.runs)).life;
	return life;
}

// Every state, and the way to it.
const kept = ['start', 'result'];
const large = ['start', 'result, too large to keep', view_of(too_large)];
/** @type {Record<string, Life>} */
const states = {
	waiting: reach(),
	running: reach('start', 'progress'),
	'reading, its first bytes': reach('start', 'refused'),
	'reading, all of it': reach('start', 'refused', 'first_read, a log'),
	finishing: reach(...kept),
	'done, kept': reach(...kept, 'view'),
	'done, too large to keep': reach(...large),
	'done, nothing to save': reach(
		'start',
		'result',
		view_of(finished, { save: false, print: false, failed: true, message: 'No report.' }),
	),
	choosing: reach(...kept, 'view', 'save'),
	writing: reach(...kept, 'view', 'save', 'chosen'),
	'making into a file': reach(...large, 'save', 'chosen'),
	'making into a file, made': reach(...large, 'save', 'chosen', 'result, too large to keep'),
	'making for a download': reach(...large, 'save', 'no_chooser'),
	'making for a download, reading': reach(...large, 'save', 'no_chooser', 'refused'),
	closing: reach(...kept, 'view', 'save', 'chosen', 'file_closing'),
	stopping: reach(...large, 'save', 'chosen', 'cancel'),
	checking: reach(...kept, 'view', 'save', 'no_chooser'),
	failed: reach('start', 'worker_error'),
	cancelled: reach('cancel'),
	removed: reach('remove'),
};

/** @param {Life} life */
function name_of(life) {
	const state = life.state;
	if (state.kind !== 'done') return state.kind;
	const save = state.save;
	if (save === null) return 'done';
	if (save.kind !== 'making') return save.kind;
	return (
		'making ' +
		(save.file_name === null ? 'for a download' : 'into a file') +
		(save.made ? ', made' : '') +
		(save.reading ? ', reading' : '')
	);
}

const not_saved = ' The report was not saved: ';
const changed = not_saved + 'the log has changed since it was made. Choose the log again for its report.';

// state, event: the state it leads to, the effects, in order, and, where
// it matters, what the section then says.
/** @type {[string, string, string, string[], string?][]} */
const table = [
	['waiting', 'start', 'running', ['start_worker'], 'Reading the log\u2026'],
	['waiting', 'cancel', 'cancelled', [], 'Cancelled before it started.'],
	['waiting', 'remove', 'removed', ['remove_section']],

	['running', 'progress', 'running', []],
	['running', 'result', 'finishing', ['stop_worker', 'make_view']],
	['running', 'result, too large to keep', 'finishing', ['stop_worker', 'make_view']],
	['running', 'result, another report', 'finishing', ['stop_worker', 'make_view']],
	['running', 'refused', 'reading', ['stop_worker', 'read_first']],
	[
		'running',
		'worker_error',
		'failed',
		['stop_worker', 'turn_over'],
		'No report: this browser could not run the program on this log (RangeError). Another browser, or the ' +
			'tolvaner program itself, will make its report.',
	],
	[
		'running',
		'cancel',
		'cancelled',
		['stop_worker', 'turn_over'],
		'Cancelled after reading 500 of 1,000 bytes. Choose the log again for its report.',
	],
	['running', 'remove', 'removed', ['stop_worker', 'remove_section', 'turn_over']],

	['reading, its first bytes', 'first_read, a log', 'reading', ['read_whole']],
	['reading, its first bytes', 'first_read, no log', 'finishing', ['make_view']],
	['reading, its first bytes', 'cancel', 'cancelled', ['stop_worker', 'turn_over']],
	['reading, its first bytes', 'remove', 'removed', ['stop_worker', 'remove_section', 'turn_over']],
	['reading, all of it', 'whole_read', 'running', ['start_worker']],
	[
		'reading, all of it',
		'whole_failed, there',
		'failed',
		['turn_over'],
		'No report: this browser would not read the whole file (NotReadableError). Another browser, or the ' +
			'tolvaner program itself, will make its report.',
	],
	['reading, all of it', 'whole_failed, gone', 'finishing', ['make_view']],
	['reading, all of it', 'cancel', 'cancelled', ['stop_worker', 'turn_over']],
	['reading, all of it', 'remove', 'removed', ['stop_worker', 'remove_section', 'turn_over']],

	// The worker has finished: no Cancel throws its report away.
	['finishing', 'view', 'done', ['show_report', 'turn_over'], 'Shown.'],
	['finishing', 'remove', 'removed', ['stop_worker', 'remove_section', 'turn_over']],

	['done, kept', 'save', 'choosing', ['choose_file']],
	['done, kept', 'print', 'done', ['print']],
	['done, kept', 'remove', 'removed', ['remove_section']],
	['done, too large to keep', 'save', 'choosing', ['choose_file']],
	['done, too large to keep', 'print', 'done', ['print']],
	['done, too large to keep', 'remove', 'removed', ['remove_section']],
	['done, nothing to save', 'remove', 'removed', ['remove_section']],

	['choosing', 'chosen', 'writing', ['write_kept'], 'Saving the report\u2026'],
	['choosing', 'not_chosen', 'done', [], 'Shown.' + not_saved + 'no file was chosen.'],
	['choosing', 'no_chooser', 'checking', ['check_report']],
	['choosing', 'print', 'choosing', ['print']],
	['choosing', 'remove', 'removed', ['remove_section']],

	['writing', 'file_closing', 'closing', [], 'Saving the report\u2026'],
	['writing', 'file_closed', 'done', [], 'Shown. The report was saved as chosen.prn.'],
	['writing', 'file_failed', 'done', [], 'Shown.' + not_saved + 'writing chosen.prn failed (QuotaExceededError).'],
	['writing', 'cancel', 'stopping', ['abort_file'], 'Stopping the Save\u2026'],
	['writing', 'print', 'writing', ['print']],
	['writing', 'remove', 'removed', ['abort_file', 'remove_section']],

	['making into a file', 'progress', 'making into a file', [], 'Making the report again to save it\u2026'],
	['making into a file', 'result, too large to keep', 'making into a file, made', ['stop_worker']],
	['making into a file', 'result', 'done', ['stop_worker', 'abort_file'], 'Shown.' + changed],
	['making into a file', 'result, another report', 'done', ['stop_worker', 'abort_file'], 'Shown.' + changed],
	// Chromium's worker may not read a chosen log that has changed.
	['making into a file', 'refused', 'done', ['stop_worker', 'abort_file'], 'Shown.' + changed],
	[
		'making into a file',
		'worker_error',
		'done',
		['stop_worker', 'abort_file'],
		'Shown.' + not_saved + 'this browser could not run the program on this log (RangeError).',
	],
	// The worker closes its stream only with the report that is shown: the
	// file then has all of it, and Cancel no longer stops it.
	['making into a file', 'file_closing', 'closing', ['stop_worker']],
	['making into a file', 'file_closed', 'done', ['stop_worker'], 'Shown. The report was saved as chosen.prn.'],
	[
		'making into a file',
		'file_failed',
		'done',
		['stop_worker'],
		'Shown.' + not_saved + 'writing chosen.prn failed (QuotaExceededError).',
	],
	['making into a file', 'cancel', 'stopping', ['stop_worker', 'abort_file']],
	['making into a file', 'print', 'making into a file', ['print']],
	['making into a file', 'remove', 'removed', ['stop_worker', 'abort_file', 'remove_section']],
	['making into a file, made', 'progress', 'making into a file, made', []],
	['making into a file, made', 'file_closing', 'closing', ['stop_worker']],
	['making into a file, made', 'file_closed', 'done', ['stop_worker'], 'Shown. The report was saved as chosen.prn.'],
	['making into a file, made', 'file_failed', 'done', ['stop_worker']],
	['making into a file, made', 'cancel', 'stopping', ['stop_worker', 'abort_file']],
	['making into a file, made', 'print', 'making into a file, made', ['print']],
	['making into a file, made', 'remove', 'removed', ['stop_worker', 'abort_file', 'remove_section']],

	['making for a download', 'progress', 'making for a download', []],
	['making for a download', 'result, too large to keep', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download', 'result', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download', 'result, another report', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download', 'refused', 'making for a download, reading', ['stop_worker', 'read_whole']],
	[
		'making for a download',
		'worker_error',
		'done',
		['stop_worker'],
		'Shown.' + not_saved + 'this browser could not run the program on this log (RangeError).',
	],
	['making for a download', 'cancel', 'done', ['stop_worker'], 'Shown.' + not_saved + 'Save was cancelled.'],
	['making for a download', 'print', 'making for a download', ['print']],
	['making for a download', 'remove', 'removed', ['stop_worker', 'remove_section']],
	['making for a download, reading', 'whole_read', 'making for a download', ['make_again']],
	[
		'making for a download, reading',
		'whole_failed, there',
		'done',
		[],
		'Shown.' +
			not_saved +
			'this browser would not read the whole file (NotReadableError). The tolvaner program makes the same ' +
			'report from the log.',
	],
	['making for a download, reading', 'whole_failed, gone', 'done', [], 'Shown.' + changed],
	['making for a download, reading', 'progress', 'making for a download, reading', []],
	['making for a download, reading', 'result', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download, reading', 'result, too large to keep', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download, reading', 'result, another report', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download, reading', 'refused', 'done', ['stop_worker'], 'Shown.' + changed],
	['making for a download, reading', 'worker_error', 'done', ['stop_worker']],
	['making for a download, reading', 'cancel', 'done', ['stop_worker'], 'Shown.' + not_saved + 'Save was cancelled.'],
	['making for a download, reading', 'print', 'making for a download, reading', ['print']],
	['making for a download, reading', 'remove', 'removed', ['stop_worker', 'remove_section']],

	['closing', 'file_closed', 'done', [], 'Shown. The report was saved as chosen.prn.'],
	['closing', 'file_failed', 'done', [], 'Shown.' + not_saved + 'writing chosen.prn failed (QuotaExceededError).'],
	['closing', 'print', 'closing', ['print']],
	['closing', 'remove', 'removed', ['remove_section']],

	// Cancel pressed: the chosen file says whether it closed first.
	['stopping', 'file_closed', 'done', [], 'Shown. The report was saved as chosen.prn.'],
	['stopping', 'file_failed', 'done', [], 'Shown.' + not_saved + 'Save was cancelled.'],
	['stopping', 'print', 'stopping', ['print']],
	['stopping', 'remove', 'removed', ['remove_section']],

	['checking', 'checked', 'done', ['download'], 'Shown.'],
	[
		'checking',
		'check_failed',
		'done',
		[],
		'Shown.' +
			not_saved +
			'this browser could not hold all 3,221,225,472 bytes of it (NotReadableError). The tolvaner program ' +
			'makes the same report from the log.',
	],
	['checking', 'print', 'checking', ['print']],
	// Removed while the report is read back: no download starts.
	['checking', 'remove', 'removed', ['remove_section']],

	['failed', 'remove', 'removed', ['remove_section']],
	['cancelled', 'remove', 'removed', ['remove_section']],
	// A file chosen after its report was removed is let go.
	['removed', 'chosen', 'removed', ['abort_stream']],
];

test('every event in every state moves a report on as the table says, or changes nothing', () => {
	const rows = new Map(table.map(([state, event, ...rest]) => [state + ' | ' + event, rest]));
	assert.equal(rows.size, table.length, 'a row is there twice');
	for (const [state] of table) assert.ok(state in states, state);
	for (const [state_name, life] of Object.entries(states)) {
		for (const [event_name, make] of Object.entries(events)) {
			const where = state_name + ' | ' + event_name;
			const { life: next, effects } = step(life, make(life.runs));
			const row = rows.get(where);
			rows.delete(where);
			if (row === undefined) {
				assert.deepEqual(next, life, where + ': changes nothing');
				assert.deepEqual(effects, [], where + ': does nothing');
				continue;
			}
			const [state, kinds, status] = row;
			assert.equal(name_of(next), state, where);
			assert.deepEqual(
				effects.map((e) => e.type),
				kinds,
				where,
			);
			if (status !== undefined) assert.equal(look(next).status, status, where);
		}
	}
	assert.deepEqual([...rows.keys()], [], 'rows of no state or event');
});

test('an answer of an earlier run changes nothing, in any state', () => {
	for (const [state_name, life] of Object.entries(states)) {
		if (life.runs === 0) continue;
		for (const [event_name, make] of Object.entries(events)) {
			const event = make(life.runs - 1);
			if (!('run' in event) || event.type === 'chosen') continue;
			const { life: next, effects } = step(life, event);
			assert.deepEqual(next, life, state_name + ' | ' + event_name + ' of the run before');
			assert.deepEqual(effects, [], state_name + ' | ' + event_name + ' of the run before');
		}
	}
});

test('what the section offers in each state, and where the focus goes from a control it takes away', () => {
	/** @type {[string, { cancel: boolean, save: boolean, save_disabled: boolean, print: boolean, focus: string }][]} */
	const looks = [
		['waiting', { cancel: true, save: false, save_disabled: false, print: false, focus: 'cancel' }],
		['running', { cancel: true, save: false, save_disabled: false, print: false, focus: 'cancel' }],
		['reading, all of it', { cancel: true, save: false, save_disabled: false, print: false, focus: 'cancel' }],
		// No Cancel once the worker has finished.
		['finishing', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['done, kept', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		['done, nothing to save', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['choosing', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		// While a Save runs its Cancel takes the focus from Save.
		['writing', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		['making into a file', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		['making for a download', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		['closing', { cancel: false, save: true, save_disabled: true, print: true, focus: 'remove' }],
		['stopping', { cancel: false, save: true, save_disabled: true, print: true, focus: 'remove' }],
		['checking', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		['failed', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['cancelled', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
	];
	for (const [name, want] of looks) {
		const { cancel, save, save_disabled, print, focus } = look(states[name]);
		assert.deepEqual({ cancel, save, save_disabled, print, focus }, want, name);
	}
	// A Save that ends gives Save back: the focus goes there from Cancel.
	const ended = step(states['making into a file'], events.worker_error(states['making into a file'].runs)).life;
	assert.equal(look(ended).save_disabled, false);
	assert.equal(look(ended).focus, 'save');
	// One log holds the turn at a time: from its start to its report shown.
	const holding = Object.keys(states).filter((name) => holds_turn(states[name].state));
	assert.deepEqual(holding, ['running', 'reading, its first bytes', 'reading, all of it', 'finishing']);
});

test('a Save offers, and downloads under, the name that the browser saves', () => {
	for (const [log, saved] of [
		['run3.exp', 'run3.prn'],
		['.exp', 'exp.prn'],
		[' leading space.exp', 'leading space.prn'],
		['<b>bold<i>.exp', '_b_bold_i_.prn'],
		['...', 'report.prn'],
	]) {
		const shown = step(
			step(step(new_life(10, log), { type: 'start' }).life, events.result(1)).life,
			events.view(1),
		).life;
		const chooser = step(shown, { type: 'save' });
		assert.deepEqual(
			chooser.effects.map((e) => e.type === 'choose_file' && e.name),
			[saved],
			log,
		);
		const checking = step(chooser.life, events.no_chooser(chooser.life.runs)).life;
		const downloads = step(checking, events.checked(checking.runs)).effects;
		assert.deepEqual(
			downloads.map((e) => e.type === 'download' && e.name),
			[saved],
			log,
		);
	}
});
