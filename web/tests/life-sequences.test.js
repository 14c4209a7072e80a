// A report's life driven by random sequences of events: the user's clicks
// on what the section offers, and the browser's answers to every effect,
// in any order, late ones and those of runs before among them. After
// every step the life must keep its promises. A sequence that breaks one
// is shrunk by fast-check and printed, event by event.
// node --test web/tests/life-sequences.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import fc from 'fast-check';
import { new_life, step, look, holds_turn } from '../page/life.js';

/**
 * @typedef {import('../page/life.js').Life} Life
 * @typedef {import('../page/life.js').Event} Event
 * @typedef {import('../page/life.js').Effect} Effect
 * @typedef {import('../shared/protocol.js').Result} Result
 * @typedef {import('../shared/protocol.js').Expected} Expected
 */

const kept_report = new Blob(['report']);
/** @type {Result} */
const kept = {
	status: 0,
	read_failed: false,
	size: 1000,
	bytes_taken: 1000,
	report: kept_report,
	report_bytes: 6,
	text: '',
	lines: 5,
	last_line: '',
	digest: '00000000000000a1',
};
/** @type {Result} */
const too_large = { ...kept, report: null, report_bytes: 1 << 25, lines: 900000, digest: '00000000000000b2' };

/**
 * A run's result that is the report expected, or another, kept whole or
 * not.
 * @param {Expected} expected
 * @param {boolean} same
 * @param {boolean} whole
 * @returns {Result}
 */
const made = (expected, same, whole) => ({
	...too_large,
	...expected,
	digest: same ? expected.digest : 'ffffffffffffffff',
	report: whole ? new Blob(['made again']) : null,
});

/**
 * What the browser may answer, in time, to an effect: each answer an event
 * of the effect's run, in groups of which one comes, as a worker ends
 * once, after any count of its progress, and a file closes or fails once,
 * after it says it closes.
 * @param {Effect} effect
 * @returns {Event[][]}
 */
function answers_to(effect) {
	if (!('run' in effect)) return [];
	const run = effect.run;
	/** @type {Event[]} */
	const file = [
		{ type: 'file_closing', run },
		{ type: 'file_closed', run },
		{ type: 'file_failed', run, error: 'AbortError' },
	];
	/** @type {Event[]} */
	const worker = [
		{ type: 'progress', run, position: 400 },
		{ type: 'worker_error', run, message: 'RangeError' },
	];
	switch (effect.type) {
		case 'start_worker':
			return [[...worker, { type: 'result', run, result: kept }, { type: 'result', run, result: too_large }]];
		case 'make_again': {
			const whole = effect.stream === null;
			return [
				[
					...worker,
					{ type: 'result', run, result: made(effect.expected, true, whole) },
					{ type: 'result', run, result: made(effect.expected, false, whole) },
				],
				...(effect.stream === null ? [] : [file]),
			];
		}
		case 'make_view': {
			const view = {
				text: 'x\n',
				columns: 81,
				print: true,
				save: true,
				failed: false,
				warning: false,
				message: 'Shown.',
			};
			return [[{ type: 'view', run, result: effect.result, view }]];
		}
		case 'choose_file':
			return [
				[
					{ type: 'chosen', run, file_name: 'chosen.prn', stream: new WritableStream() },
					{ type: 'not_chosen', run },
					{ type: 'no_chooser', run },
				],
			];
		case 'write_kept':
			return [file];
		case 'check_report':
			return [
				[
					{ type: 'checked', run },
					{ type: 'check_failed', run, error: 'NotReadableError', size: 1 << 31 },
				],
			];
		default:
			return [];
	}
}

/**
 * The clicks that the section offers now: only a control that is shown
 * and usable can be pressed. The turn comes while the log waits. Remove,
 * which ends a life, is among them only where with_remove is set, so that
 * most lives live long enough to reach their later states.
 * @param {Life} life
 * @param {boolean} with_remove
 * @returns {Event[]}
 */
function clicks(life, with_remove) {
	if (life.state.kind === 'removed') return [];
	const now = look(life);
	/** @type {Event[]} */
	const offered = with_remove ? [{ type: 'remove' }] : [];
	if (now.cancel) offered.push({ type: 'cancel' });
	if (now.save && !now.save_disabled) offered.push({ type: 'save' });
	if (now.print) offered.push({ type: 'print' });
	if (life.state.kind === 'waiting') offered.push({ type: 'start' });
	return offered;
}

/** @param {Event} event */
const describe = (event) => event.type + ('run' in event ? ' of run ' + event.run : '');

// What writes or downloads a report.
const saving_effects = ['download', 'write_kept', 'make_again'];

/**
 * Runs the events that choices pick, one at a time, from what can happen
 * at each moment, and checks every promise after each step.
 * @param {number[]} choices
 */
function live(choices) {
	let life = new_life(1000, 'run3.exp');
	/** @type {Event[][]} */
	let pending = [];
	/** @type {Event[]} */
	const given = [];
	const promises = { save_open: false, save_stopped: false, worker: 0 };
	const fail = (/** @type {string} */ broken) => {
		throw new Error(broken + ', after: ' + given.map(describe).join(', '));
	};
	for (const choice of choices) {
		const options = [...clicks(life, choice % 8 === 0), ...pending.flat()];
		if (options.length === 0) break;
		const event = options[choice % options.length];
		given.push(event);
		// The answer given, and those that can no longer come after it.
		pending = pending
			.map((group) =>
				!group.includes(event) || event.type === 'progress'
					? group
					: event.type === 'file_closing'
						? group.filter((e) => e !== event)
						: [],
			)
			.filter((group) => group.length > 0);
		const before = life;
		const next = step(life, event);
		life = next.life;
		check(before, event, next.effects, life, promises, fail);
		for (const effect of next.effects) pending.push(...answers_to(effect));
	}
}

/**
 * The promises a step keeps.
 * @param {Life} before
 * @param {Event} event
 * @param {Effect[]} effects
 * @param {Life} after
 * @param {{ save_open: boolean, save_stopped: boolean, worker: number }} promises the Save under way and whether it was
 *   cancelled, and the run whose worker is alive, 0 for none
 * @param {(broken: string) => never} fail
 */
function check(before, event, effects, after, promises, fail) {
	const types = effects.map((e) => e.type);
	// An answer of a run before the last changes nothing; a file chosen
	// too late is let go.
	if ('run' in event && event.run < before.last_run) {
		if (!isDeepStrictEqual(after, before)) fail('a late answer changed the life');
		if (types.some((t) => t !== 'abort_stream')) fail('a late answer did ' + types.join(', '));
	}
	// The turn: taken only by its start, and handed on once when left.
	const held = holds_turn(before.state);
	const holds = holds_turn(after.state);
	if (!held && holds && event.type !== 'start') fail('the turn was taken by ' + event.type);
	const turns = types.filter((t) => t === 'turn_over').length;
	if (turns !== (held && !holds ? 1 : 0)) fail(`the turn was handed on ${turns} times`);
	// Nothing is written or downloaded once the report is removed, or its
	// Save cancelled, until the user saves again.
	if (before.state.kind === 'removed' && types.some((t) => t !== 'abort_stream')) fail('a removed report did ' + types);
	if (event.type === 'save') promises.save_stopped = false;
	const save_before = before.state.kind === 'done' ? before.state.save : null;
	if (event.type === 'cancel' && save_before !== null) promises.save_stopped = true;
	if ((promises.save_stopped || after.state.kind === 'removed') && types.some((t) => saving_effects.includes(t)))
		fail('a report cancelled or removed was saved: ' + types.join(', '));
	// Every Save ends once, with one outcome: a download, or what the
	// section says of it; or it goes with its report.
	const save_after = after.state.kind === 'done' ? after.state.save : null;
	if (types.includes('choose_file')) {
		if (promises.save_open) fail('a Save began before the last ended');
		promises.save_open = true;
	}
	if (save_before !== null && save_after === null) {
		if (!promises.save_open) fail('a Save ended twice');
		promises.save_open = false;
		if (after.state.kind === 'done') {
			const downloaded = types.includes('download');
			if (downloaded === (after.state.outcome !== ''))
				fail('a Save ended with ' + (downloaded ? 'two outcomes' : 'none'));
		}
	}
	// A file chosen is written or let go, whenever it comes.
	if (event.type === 'chosen' && !effects.some((e) => 'stream' in e && e.stream === event.stream))
		fail('a chosen file was neither written nor let go');
	// A control that the section offers does something when it is pressed;
	// but Save, pressed again while the browser's chooser is open or the
	// report is read back for its download, waits for the Save under way.
	const asking = save_before?.kind === 'choosing' || save_before?.kind === 'checking';
	const pressed = ['cancel', 'save', 'print', 'remove'].includes(event.type) && !(event.type === 'save' && asking);
	if (pressed && after === before && effects.length === 0)
		fail('a ' + event.type + ' that the section offered did nothing');
	// A worker runs only while the life waits for its run.
	for (const effect of effects) {
		if (effect.type === 'stop_worker') promises.worker = 0;
		if (effect.type === 'start_worker' || effect.type === 'make_again') promises.worker = effect.run;
	}
	if (promises.worker !== 0) {
		const state = after.state;
		const waits =
			(state.kind === 'running' && state.run === promises.worker) ||
			(state.kind === 'done' && state.save?.kind === 'making' && state.save.run === promises.worker);
		if (!waits) fail('the worker of run ' + promises.worker + ' runs on for nothing');
	}
	// The focus is on a control that the section shows, and can be used.
	if (after.state.kind !== 'removed') {
		const now = look(after);
		const usable = {
			cancel: now.cancel,
			save: now.save && !now.save_disabled,
			print: now.print,
			remove: true,
		};
		if (!usable[now.focus]) fail('the focus is on ' + now.focus + ', which is not offered');
	}
}

test("random sequences of clicks and answers keep every promise of a report's life", () => {
	const details = fc.check(
		fc.property(fc.array(fc.nat(), { minLength: 30, maxLength: 150, size: 'max' }), (choices) => {
			live(choices);
		}),
		{ numRuns: 4000 },
	);
	if (details.failed && details.counterexample !== null) {
		// The shortest sequence found, played again for what it broke.
		let broken = String(details.errorInstance);
		try {
			live(details.counterexample[0]);
		} catch (error) {
			broken = /** @type {Error} */ (error).message;
		}
		assert.fail(`seed ${details.seed}: ${broken}`);
	}
	assert.equal(details.failed, false, String(details.errorInstance));
});

test('the promises are checked: a life that breaks one is caught', () => {
	// A life that hands the turn on twice, as a slip in it might.
	assert.throws(
		() =>
			check(
				{ ...new_life(10, 'a.exp'), last_run: 1, state: { kind: 'running', run: 1, position: 0 } },
				{ type: 'cancel' },
				[{ type: 'stop_worker' }, { type: 'turn_over' }, { type: 'turn_over' }],
				{ ...new_life(10, 'a.exp'), last_run: 1, state: { kind: 'cancelled', message: '' } },
				{ save_open: false, save_stopped: false, worker: 0 },
				(broken) => {
					throw new Error(broken);
				},
			),
		/handed on 2 times/,
	);
});
