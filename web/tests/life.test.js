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
 * @typedef {import('../shared/protocol.js').Result} Result
 */

// The report kept, the report made again whole for a download, and the
// chosen file's stream: each effect must carry the very one.
const report = new Blob(['report']);
const whole_report = new Blob(['the report made again, whole']);
const stream = new WritableStream();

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
	digest: '00000000000000a1',
};
/** @type {Result} */
const too_large = { ...finished, report: null, report_bytes: 1 << 25, lines: 900000, digest: '00000000000000b2' };
// The report too large to keep, made again whole for a download.
/** @type {Result} */
const made_whole = { ...too_large, report: whole_report };
// Another report of the same status, bytes and lines: a log of which one
// digit was changed in place.
/** @type {Result} */
const another = { ...too_large, digest: '00000000000000c3' };

/**
 * What a report made again must be to be the one of result.
 * @param {Result} result
 */
const expected_of = (result) => ({
	status: result.status,
	report_bytes: result.report_bytes,
	lines: result.lines,
	digest: result.digest,
});

/** @type {import('../page/life.js').View} */
const shown_view = {
	text: 'x\n',
	columns: 81,
	print: true,
	save: true,
	failed: false,
	warning: false,
	message: 'Shown.',
};
// A run that made part of a report, that can be printed but not saved.
const failed_view = { save: false, failed: true, message: 'Cut short.' };
/**
 * The view the page made of result, as an event of run's.
 * @param {Result} result
 * @param {Partial<import('../page/life.js').View>} [changes]
 * @returns {(run: number) => Event}
 */
const view_of =
	(result, changes = {}) =>
	(run) => ({ type: 'view', run, result, view: { ...shown_view, ...changes } });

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
	'result, made whole': (run) => ({ type: 'result', run, result: made_whole }),
	'result, another report': (run) => ({ type: 'result', run, result: another }),
	worker_error: (run) => ({ type: 'worker_error', run, message: 'RangeError' }),
	view: view_of(finished),
	'view, failed': view_of(finished, failed_view),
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
	for (const name of path) life = step(life, (typeof name === 'string' ? events[name] : name)(life.last_run)).life;
	return life;
}

// Every state, and the way to it.
const kept = ['start', 'result'];
const large = ['start', 'result, too large to keep', view_of(too_large)];
/** @type {Record<string, Life>} */
const states = {
	waiting: reach(),
	running: reach('start', (run) => ({ type: 'progress', run, position: 300 })),
	finishing: reach(...kept),
	'done, kept': reach(...kept, 'view'),
	'done, too large to keep': reach(...large),
	'done, nothing to save': reach(
		'start',
		'result',
		view_of(finished, { save: false, print: false, failed: true, message: 'No report.' }),
	),
	choosing: reach(...kept, 'view', 'save'),
	'choosing, too large to keep': reach(...large, 'save'),
	writing: reach(...kept, 'view', 'save', 'chosen'),
	'making into a file': reach(...large, 'save', 'chosen'),
	'making into a file, made': reach(...large, 'save', 'chosen', 'result, too large to keep'),
	'making for a download': reach(...large, 'save', 'no_chooser'),
	closing: reach(...kept, 'view', 'save', 'chosen', 'file_closing'),
	stopping: reach(...large, 'save', 'chosen', 'cancel'),
	checking: reach(...kept, 'view', 'save', 'no_chooser'),
	'checking, made whole': reach(...large, 'save', 'no_chooser', 'result, made whole'),
	failed: reach('start', 'worker_error'),
	cancelled: reach('cancel'),
	removed: reach('remove'),
};

/**
 * @typedef {import('../page/life.js').State} State
 * @typedef {import('../page/life.js').Effect} Effect
 * @typedef {import('../page/life.js').Look} Look
 * @typedef {Extract<State, { kind: 'done' }>} Done
 */

// The next life, as a row has it, from the life before.
/** @typedef {(life: Life) => Life} Next */

/**
 * The life in state, its runs as many as new_runs adds.
 * @param {State | ((state: State) => State)} state
 * @param {number} [new_runs]
 * @returns {Next}
 */
const to =
	(state, new_runs = 0) =>
	(life) => ({
		...life,
		last_run: life.last_run + new_runs,
		state: typeof state === 'function' ? state(life.state) : state,
	});
/** @type {Next} */
const unchanged = (life) => life;
/**
 * A report shown, its Save under way as save(run) has it, of the life's
 * last run, or of a new one where new_runs adds one.
 * @param {(run: number) => import('../page/life.js').Save} save
 * @param {number} [new_runs]
 * @returns {Next}
 */
const saving =
	(save, new_runs = 0) =>
	(life) => ({
		...life,
		last_run: life.last_run + new_runs,
		state: { .../** @type {Done} */ (life.state), save: save(life.last_run + new_runs) },
	});
/**
 * A Save ended: the section says outcome after what it said, and whether
 * it is now set apart as failed.
 * @param {string} outcome
 * @param {boolean} [failed]
 * @returns {Next}
 */
const save_ended = (outcome, failed = false) =>
	to((state) => ({ .../** @type {Done} */ (state), save: null, outcome, failed }));

// The file chosen to save in, and how a Save made again starts.
const file_name = 'chosen.prn';
/**
 * @param {number} run
 * @param {string | null} name
 */
const making = (run, name) => ({
	kind: /** @type {const} */ ('making'),
	run,
	file_name: name,
	position: 0,
	report_made: false,
});

const removed = to({ kind: 'removed' });

// What the section shows, in every field.
/** @type {Look} */
const running_look = {
	state: 'running',
	status: 'Reading the log\u2026',
	progress: 0,
	cancel: true,
	save: false,
	save_disabled: false,
	print: false,
	failed: false,
	warning: false,
	focus: 'cancel',
};
/** @type {Look} */
const finishing_look = { ...running_look, progress: 1000, cancel: false, focus: 'remove' };
/**
 * A report that ended without one, or a life removed.
 * @param {'failed' | 'cancelled' | 'removed'} state
 * @param {string} status
 * @returns {Look}
 */
const ended_look = (state, status) => ({
	...running_look,
	state,
	status,
	progress: null,
	cancel: false,
	failed: true,
	focus: 'remove',
});
/**
 * A report shown, with what its Save said after it.
 * @param {string} outcome
 * @param {Partial<Look>} [changes]
 * @returns {Look}
 */
const shown_look = (outcome, changes = {}) => ({
	...running_look,
	state: 'done',
	status: 'Shown.' + outcome,
	progress: null,
	cancel: false,
	save: true,
	print: true,
	focus: 'save',
	...changes,
});
// A Save under way, which Cancel stops, and one that Cancel no longer
// stops; Save is not usable in either.
/**
 * @param {string} status
 * @param {Partial<Look>} [changes]
 */
const busy_look = (status, changes = {}) =>
	shown_look('', { status, save_disabled: true, cancel: true, focus: 'cancel', ...changes });
const making_look = busy_look('Making the report again to save it\u2026', { progress: 0 });
/** @param {string} status */
const closing_look = (status) => busy_look(status, { cancel: false, focus: 'print' });

const not_saved = ' The report was not saved: ';
const changed = not_saved + 'the log has changed since it was made. Choose the log again for its report.';
const saved_as = ' The report was saved as chosen.prn.';
const not_written = not_saved + 'writing chosen.prn failed (QuotaExceededError).';
const could_not_run = not_saved + 'this browser could not run the program on this log (RangeError).';
const cancelled_save = not_saved + 'Save was cancelled.';
const could_not_hold =
	not_saved +
	'this browser could not hold all 3,221,225,472 bytes of it (NotReadableError). The tolvaner program makes the ' +
	'same report from the log.';
const no_report_run =
	'No report: this browser could not run the program on this log (RangeError). Another browser, or the ' +
	'tolvaner program itself, will make its report.';

/** @type {Effect} */
const stop_worker = { type: 'stop_worker' };
/** @type {Effect} */
const turn_over = { type: 'turn_over' };
/** @type {Effect} */
const abort_file = { type: 'abort_file' };
/** @type {Effect} */
const remove_section = { type: 'remove_section' };
/** @type {Effect} */
const print_effect = { type: 'print' };
/**
 * @param {number} run
 * @param {Result} result
 * @returns {Effect}
 */
const make_view = (run, result) => ({ type: 'make_view', run, result });

// The Save rows that every state with a Save under way has alike.
/**
 * @param {string} state
 * @param {Look} shown
 * @param {Effect[]} remove_effects
 * @returns {Row[]}
 */
const print_and_remove = (state, shown, remove_effects) => [
	[state, 'print', unchanged, [print_effect], shown],
	[state, 'remove', removed, [...remove_effects, remove_section], ended_look('removed', '')],
];

// What the chosen file says while a report is made again into it, and
// Cancel then: the worker stops either way.
/**
 * @param {string} state
 * @returns {Row[]}
 */
const file_answers = (state) => [
	[
		state,
		'file_closing',
		saving((run) => ({ kind: 'closing', run, file_name })),
		[stop_worker],
		closing_look('Saving the report\u2026'),
	],
	[state, 'file_closed', save_ended(saved_as), [stop_worker], shown_look(saved_as)],
	[state, 'file_failed', save_ended(not_written), [stop_worker], shown_look(not_written)],
	[
		state,
		'cancel',
		saving((run) => ({ kind: 'stopping', run, file_name })),
		[stop_worker, abort_file],
		closing_look('Stopping the Save\u2026'),
	],
];

// What the worker says while a report is made again for a download, and
// Cancel then: only the report shown, kept whole, is read back to be
// downloaded; one of the same bytes that the worker could not keep is not.
/**
 * @param {string} state
 * @returns {Row[]}
 */
const download_answers = (state) => [
	[
		state,
		'result, made whole',
		saving((run) => ({ kind: 'checking', run, report: whole_report })),
		[stop_worker, { type: 'check_report', run: 2, report: whole_report }],
		shown_look(''),
	],
	...['result', 'result, too large to keep', 'result, another report'].map(
		(event) =>
			/** @type {Row} */ ([
				state,
				event,
				save_ended(changed, true),
				[stop_worker],
				shown_look(changed, { failed: true }),
			]),
	),
	[state, 'worker_error', save_ended(could_not_run), [stop_worker], shown_look(could_not_run)],
	[state, 'cancel', save_ended(cancelled_save), [stop_worker], shown_look(cancelled_save)],
];

// state, event: the next life, made of the one before; the effects, each
// with all it carries; and all that the section then shows.
/** @typedef {[string, string, Next, Effect[], Look]} Row */
/** @type {Row[]} */
const table = [
	[
		'waiting',
		'start',
		to({ kind: 'running', run: 1, position: 0 }, 1),
		[{ type: 'start_worker', run: 1 }],
		running_look,
	],
	[
		'waiting',
		'cancel',
		to({ kind: 'cancelled', message: 'Cancelled before it started.' }),
		[],
		ended_look('cancelled', 'Cancelled before it started.'),
	],
	['waiting', 'remove', removed, [remove_section], ended_look('removed', '')],

	['running', 'progress', to({ kind: 'running', run: 1, position: 500 }), [], { ...running_look, progress: 500 }],
	['running', 'result', to({ kind: 'finishing', run: 1 }), [stop_worker, make_view(1, finished)], finishing_look],
	[
		'running',
		'result, too large to keep',
		to({ kind: 'finishing', run: 1 }),
		[stop_worker, make_view(1, too_large)],
		finishing_look,
	],
	[
		'running',
		'result, made whole',
		to({ kind: 'finishing', run: 1 }),
		[stop_worker, make_view(1, made_whole)],
		finishing_look,
	],
	[
		'running',
		'result, another report',
		to({ kind: 'finishing', run: 1 }),
		[stop_worker, make_view(1, another)],
		finishing_look,
	],
	[
		'running',
		'worker_error',
		to({ kind: 'failed', message: no_report_run }),
		[stop_worker, turn_over],
		ended_look('failed', no_report_run),
	],
	[
		'running',
		'cancel',
		to({
			kind: 'cancelled',
			message: 'Cancelled after reading 300 of 1,000 bytes. Choose the log again for its report.',
		}),
		[stop_worker, turn_over],
		ended_look('cancelled', 'Cancelled after reading 300 of 1,000 bytes. Choose the log again for its report.'),
	],
	['running', 'remove', removed, [stop_worker, remove_section, turn_over], ended_look('removed', '')],

	// The worker has finished: no Cancel throws its report away.
	[
		'finishing',
		'view',
		to({
			kind: 'done',
			shown: { report, expected: expected_of(finished), print: true, save: true, warning: false },
			message: 'Shown.',
			failed: false,
			outcome: '',
			save: null,
		}),
		[{ type: 'show_report', view: shown_view }, turn_over],
		shown_look(''),
	],
	[
		'finishing',
		'view, failed',
		to({
			kind: 'done',
			shown: { report, expected: expected_of(finished), print: true, save: false, warning: false },
			message: 'Cut short.',
			failed: true,
			outcome: '',
			save: null,
		}),
		[{ type: 'show_report', view: { ...shown_view, ...failed_view } }, turn_over],
		shown_look('', { status: 'Cut short.', save: false, failed: true, focus: 'remove' }),
	],
	['finishing', 'remove', removed, [stop_worker, remove_section, turn_over], ended_look('removed', '')],

	[
		'done, kept',
		'save',
		saving((run) => ({ kind: 'choosing', run }), 1),
		[{ type: 'choose_file', run: 2, name: 'run3.prn' }],
		shown_look(''),
	],
	...print_and_remove('done, kept', shown_look(''), []),
	[
		'done, too large to keep',
		'save',
		saving((run) => ({ kind: 'choosing', run }), 1),
		[{ type: 'choose_file', run: 2, name: 'run3.prn' }],
		shown_look(''),
	],
	...print_and_remove('done, too large to keep', shown_look(''), []),
	['done, nothing to save', 'remove', removed, [remove_section], ended_look('removed', '')],

	[
		'choosing',
		'chosen',
		saving((run) => ({ kind: 'writing', run, file_name })),
		[{ type: 'write_kept', run: 2, report, stream }],
		busy_look('Saving the report\u2026'),
	],
	[
		'choosing',
		'not_chosen',
		save_ended(not_saved + 'no file was chosen.'),
		[],
		shown_look(not_saved + 'no file was chosen.'),
	],
	[
		'choosing',
		'no_chooser',
		saving((run) => ({ kind: 'checking', run, report })),
		[{ type: 'check_report', run: 2, report }],
		shown_look(''),
	],
	...print_and_remove('choosing', shown_look(''), []),
	[
		'choosing, too large to keep',
		'chosen',
		saving((run) => making(run, file_name)),
		[{ type: 'make_again', run: 2, stream, expected: expected_of(too_large) }],
		making_look,
	],
	[
		'choosing, too large to keep',
		'no_chooser',
		saving((run) => making(run, null)),
		[{ type: 'make_again', run: 2, stream: null, expected: expected_of(too_large) }],
		making_look,
	],
	[
		'choosing, too large to keep',
		'not_chosen',
		save_ended(not_saved + 'no file was chosen.'),
		[],
		shown_look(not_saved + 'no file was chosen.'),
	],
	...print_and_remove('choosing, too large to keep', shown_look(''), []),

	[
		'writing',
		'file_closing',
		saving((run) => ({ kind: 'closing', run, file_name })),
		[],
		closing_look('Saving the report\u2026'),
	],
	['writing', 'file_closed', save_ended(saved_as), [], shown_look(saved_as)],
	['writing', 'file_failed', save_ended(not_written), [], shown_look(not_written)],
	[
		'writing',
		'cancel',
		saving((run) => ({ kind: 'stopping', run, file_name })),
		[abort_file],
		closing_look('Stopping the Save\u2026'),
	],
	...print_and_remove('writing', busy_look('Saving the report\u2026'), [abort_file]),

	[
		'making into a file',
		'progress',
		saving((run) => ({ ...making(run, file_name), position: 500 })),
		[],
		{ ...making_look, progress: 500 },
	],
	[
		'making into a file',
		'result, too large to keep',
		saving((run) => ({ ...making(run, file_name), report_made: true })),
		[stop_worker],
		making_look,
	],
	[
		'making into a file',
		'result, made whole',
		saving((run) => ({ ...making(run, file_name), report_made: true })),
		[stop_worker],
		making_look,
	],
	[
		'making into a file',
		'result',
		save_ended(changed, true),
		[stop_worker, abort_file],
		shown_look(changed, { failed: true }),
	],
	[
		'making into a file',
		'result, another report',
		save_ended(changed, true),
		[stop_worker, abort_file],
		shown_look(changed, { failed: true }),
	],
	[
		'making into a file',
		'worker_error',
		save_ended(could_not_run),
		[stop_worker, abort_file],
		shown_look(could_not_run),
	],
	// The worker closes its stream only with the report that is shown: the
	// file then has all of it, and Cancel no longer stops it.
	...file_answers('making into a file'),
	...print_and_remove('making into a file', making_look, [stop_worker, abort_file]),
	[
		'making into a file, made',
		'progress',
		saving((run) => ({ ...making(run, file_name), report_made: true, position: 500 })),
		[],
		{ ...making_look, progress: 500 },
	],
	...file_answers('making into a file, made'),
	...print_and_remove('making into a file, made', making_look, [stop_worker, abort_file]),

	[
		'making for a download',
		'progress',
		saving((run) => ({ ...making(run, null), position: 500 })),
		[],
		{ ...making_look, progress: 500 },
	],
	...download_answers('making for a download'),
	...print_and_remove('making for a download', making_look, [stop_worker]),

	['closing', 'file_closed', save_ended(saved_as), [], shown_look(saved_as)],
	['closing', 'file_failed', save_ended(not_written), [], shown_look(not_written)],
	...print_and_remove('closing', closing_look('Saving the report\u2026'), []),

	// Cancel pressed: the chosen file says whether it closed first.
	['stopping', 'file_closed', save_ended(saved_as), [], shown_look(saved_as)],
	['stopping', 'file_failed', save_ended(cancelled_save), [], shown_look(cancelled_save)],
	...print_and_remove('stopping', closing_look('Stopping the Save\u2026'), []),

	['checking', 'checked', save_ended(''), [{ type: 'download', report, name: 'run3.prn' }], shown_look('')],
	['checking', 'check_failed', save_ended(could_not_hold), [], shown_look(could_not_hold)],
	// Removed while the report is read back: no download starts.
	...print_and_remove('checking', shown_look(''), []),
	[
		'checking, made whole',
		'checked',
		save_ended(''),
		[{ type: 'download', report: whole_report, name: 'run3.prn' }],
		shown_look(''),
	],
	['checking, made whole', 'check_failed', save_ended(could_not_hold), [], shown_look(could_not_hold)],
	...print_and_remove('checking, made whole', shown_look(''), []),

	['failed', 'remove', removed, [remove_section], ended_look('removed', '')],
	['cancelled', 'remove', removed, [remove_section], ended_look('removed', '')],
];

/**
 * What an event that a state does not take does: nothing, but for a file
 * chosen then, which is let go.
 * @param {Event} event
 * @returns {Effect[]}
 */
const let_go = (event) => (event.type === 'chosen' ? [{ type: 'abort_stream', stream: event.stream }] : []);

test('every event in every state moves a report on as the table says, with all it carries, or changes nothing', () => {
	const rows = new Map(table.map(([state, event, ...rest]) => [state + ' | ' + event, rest]));
	assert.equal(rows.size, table.length, 'a row is there twice');
	for (const [state] of table) assert.ok(state in states, state);
	for (const [state_name, life] of Object.entries(states)) {
		for (const [event_name, make] of Object.entries(events)) {
			const where = state_name + ' | ' + event_name;
			const { life: next, effects } = step(life, make(life.last_run));
			const row = rows.get(where);
			rows.delete(where);
			if (row === undefined) {
				assert.deepEqual(next, life, where + ': changes nothing');
				assert.deepEqual(effects, let_go(make(life.last_run)), where + ': does nothing');
				continue;
			}
			const [want_next, want_effects, want_look] = row;
			assert.deepEqual(next, want_next(life), where + ': the next life');
			assert.deepEqual(effects, want_effects, where + ': the effects');
			assert.deepEqual(look(next), want_look, where + ': what the section shows');
			// Each effect carries the very bytes, report and stream, which
			// deepEqual would take for any others of the same content.
			effects.forEach((effect, i) => {
				for (const [key, value] of Object.entries(effect))
					if (value instanceof Blob || value instanceof ArrayBuffer || value instanceof WritableStream)
						assert.equal(value, Object.entries(want_effects[i]).find(([k]) => k === key)?.[1], where + ': ' + key);
			});
		}
	}
	assert.deepEqual([...rows.keys()], [], 'rows of no state or event');
});

test('a report too large to keep of a log cut short, status 255, is saved when it is made again the same', () => {
	/** @type {Result} */
	const cut_short = { ...too_large, status: 255, read_failed: true, digest: '00000000000000d4' };
	const shown = reach('start', (run) => ({ type: 'result', run, result: cut_short }), view_of(cut_short));
	const into_file = step(step(shown, { type: 'save' }).life, events.chosen(2)).life;
	const made = step(into_file, { type: 'result', run: 2, result: cut_short });
	assert.deepEqual(made.effects, [stop_worker]);
	assert.deepEqual(made.life.state, {
		.../** @type {Done} */ (into_file.state),
		save: { ...making(2, file_name), report_made: true },
	});
	const for_download = step(step(shown, { type: 'save' }).life, events.no_chooser(2)).life;
	const whole = step(for_download, { type: 'result', run: 2, result: { ...cut_short, report: whole_report } });
	assert.deepEqual(whole.effects, [stop_worker, { type: 'check_report', run: 2, report: whole_report }]);
});

test('an answer of an earlier run changes nothing, in any state, and a file chosen then is let go', () => {
	for (const [state_name, life] of Object.entries(states)) {
		if (life.last_run === 0) continue;
		for (const [event_name, make] of Object.entries(events)) {
			const event = make(life.last_run - 1);
			if (!('run' in event)) continue;
			const { life: next, effects } = step(life, event);
			assert.deepEqual(next, life, state_name + ' | ' + event_name + ' of the run before');
			assert.deepEqual(effects, let_go(event), state_name + ' | ' + event_name + ' of the run before');
		}
	}
});

test('what the section offers in each state, and where the focus goes from a control it takes away', () => {
	/** @type {[string, { cancel: boolean, save: boolean, save_disabled: boolean, print: boolean, focus: string }][]} */
	const looks = [
		['waiting', { cancel: true, save: false, save_disabled: false, print: false, focus: 'cancel' }],
		['running', { cancel: true, save: false, save_disabled: false, print: false, focus: 'cancel' }],
		// No Cancel once the worker has finished.
		['finishing', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['done, kept', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		['done, nothing to save', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['choosing', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		// While a Save runs its Cancel takes the focus from Save.
		['writing', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		['making into a file', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		['making for a download', { cancel: true, save: true, save_disabled: true, print: true, focus: 'cancel' }],
		// While the file closes, or the Save stops, on Print, whose Enter
		// loses nothing.
		['closing', { cancel: false, save: true, save_disabled: true, print: true, focus: 'print' }],
		['stopping', { cancel: false, save: true, save_disabled: true, print: true, focus: 'print' }],
		['checking', { cancel: false, save: true, save_disabled: false, print: true, focus: 'save' }],
		['failed', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
		['cancelled', { cancel: false, save: false, save_disabled: false, print: false, focus: 'remove' }],
	];
	for (const [name, want] of looks) {
		const { cancel, save, save_disabled, print, focus } = look(states[name]);
		assert.deepEqual({ cancel, save, save_disabled, print, focus }, want, name);
	}
	// A Save that ends gives Save back: the focus goes there from Cancel.
	const ended = step(states['making into a file'], events.worker_error(states['making into a file'].last_run)).life;
	assert.equal(look(ended).save_disabled, false);
	assert.equal(look(ended).focus, 'save');
	// One log holds the turn at a time: from its start to its report shown.
	const holding = Object.keys(states).filter((name) => holds_turn(states[name].state));
	assert.deepEqual(holding, ['running', 'finishing']);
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
		const checking = step(chooser.life, events.no_chooser(chooser.life.last_run)).life;
		const downloads = step(checking, events.checked(checking.last_run)).effects;
		assert.deepEqual(
			downloads.map((e) => e.type === 'download' && e.name),
			[saved],
			log,
		);
	}
});
