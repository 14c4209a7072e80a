// A report's life on the page, from the moment its log is chosen to the
// moment it is removed, as one value and one function: step(life, event)
// gives the life that follows and what the page must do for it. Nothing
// here touches the page; the page carries out the effects and feeds back
// what the user, the workers and the chosen file do.
// Every answer of the browser's carries the run it belongs to, and one
// that is not the run a state waits for is too late and changes nothing.
import { report_name, status, cancelled_before, cancelled_after, cannot_run, save_outcome } from './messages.js';
import { same_report } from '../shared/protocol.js';

/**
 * @typedef {import('../shared/protocol.js').Result} Result
 * @typedef {import('../shared/protocol.js').Expected} Expected
 */

/**
 * What a finished run shows, as the page made it of the worker's result.
 * @typedef {object} View
 * @property {string} text the report's text as it prints, '' where there is none
 * @property {number} columns its widest line
 * @property {boolean} print whether the report can be printed
 * @property {boolean} save whether it can be saved
 * @property {boolean} failed
 * @property {boolean} warning
 * @property {string} message
 */

/**
 * The report as it is shown, kept once: what a Save needs of it.
 * @typedef {object} Shown
 * @property {Blob | null} report its bytes, where they were few enough to keep
 * @property {Expected} expected what a report made again must be to be this one
 * @property {boolean} print
 * @property {boolean} save
 * @property {boolean} warning
 */

/**
 * A Save under way: the file being chosen; a kept report written into the
 * chosen file; the report made again into the chosen file, or for a
 * download; the chosen file given all of the report and closing, which a
 * Cancel no longer stops; a Cancel that waits for the chosen file to say
 * that it was left as it was, or had closed first; a download's report
 * read back before it is handed over.
 * @typedef {{ kind: 'choosing', run: number }
 *   | { kind: 'writing', run: number, file_name: string }
 *   | { kind: 'making', run: number, file_name: string | null, position: number, report_made: boolean }
 *   | { kind: 'closing', run: number, file_name: string }
 *   | { kind: 'stopping', run: number, file_name: string }
 *   | { kind: 'checking', run: number, report: Blob }} Save
 */

/**
 * Where a report is in its life.
 * @typedef {{ kind: 'waiting' }
 *   | { kind: 'running', run: number, position: number }
 *   | { kind: 'finishing', run: number }
 *   | { kind: 'done', shown: Shown, message: string, failed: boolean, outcome: string, save: Save | null }
 *   | { kind: 'failed', message: string }
 *   | { kind: 'cancelled', message: string }
 *   | { kind: 'removed' }} State
 */

/**
 * A report's life: its log's size, the name its report is saved under,
 * the last run it started, and its state.
 * @typedef {object} Life
 * @property {number} size
 * @property {string} name
 * @property {number} last_run the id of the last run it started, 0 before the first
 * @property {State} state
 */

/**
 * What happens to a report: the user's Cancel, Remove, Save and Print;
 * its turn to run; a worker's progress, result and error; the view made
 * of a result; the chooser's answer; the chosen file closing or failing;
 * a download's report read back, or not.
 * @typedef {{ type: 'cancel' } | { type: 'remove' } | { type: 'save' } | { type: 'print' } | { type: 'start' }
 *   | { type: 'progress', run: number, position: number }
 *   | { type: 'result', run: number, result: Result }
 *   | { type: 'worker_error', run: number, message: string }
 *   | { type: 'view', run: number, view: View, result: Result }
 *   | { type: 'chosen', run: number, file_name: string, stream: WritableStream<Uint8Array> }
 *   | { type: 'not_chosen', run: number } | { type: 'no_chooser', run: number }
 *   | { type: 'file_closing', run: number }
 *   | { type: 'file_closed', run: number } | { type: 'file_failed', run: number, error: string }
 *   | { type: 'checked', run: number } | { type: 'check_failed', run: number, error: string, size: number }
 * } Event
 */

/**
 * What the page does for a step: start a worker on the log (or one that
 * writes into a stream for a Save, or keeps the whole report for a
 * download) or stop it; make the view of a result; put the report on the
 * page; hand the
 * turn to the next log; open the chooser; pipe a kept report into the
 * chosen file; abort the chosen file, or a stream chosen too late; read a
 * report back; download it; print it; take the report off the page.
 * @typedef {{ type: 'start_worker', run: number }
 *   | { type: 'make_again', run: number, stream: WritableStream<Uint8Array> | null, expected: Expected }
 *   | { type: 'stop_worker' }
 *   | { type: 'make_view', run: number, result: Result }
 *   | { type: 'show_report', view: View }
 *   | { type: 'turn_over' }
 *   | { type: 'choose_file', run: number, name: string }
 *   | { type: 'write_kept', run: number, report: Blob, stream: WritableStream<Uint8Array> }
 *   | { type: 'abort_file' }
 *   | { type: 'abort_stream', stream: WritableStream<Uint8Array> }
 *   | { type: 'check_report', run: number, report: Blob }
 *   | { type: 'download', report: Blob, name: string }
 *   | { type: 'print' }
 *   | { type: 'remove_section' }
 * } Effect
 */

/**
 * @typedef {object} Step
 * @property {Life} life
 * @property {Effect[]} effects
 */

/**
 * The report of a log of size bytes, named log_name, waiting for its
 * turn; it is saved under the name that the browser saves it as.
 * @param {number} size
 * @param {string} log_name
 * @returns {Life}
 */
export const new_life = (size, log_name) => ({
	size,
	name: report_name(log_name),
	last_run: 0,
	state: { kind: 'waiting' },
});

/**
 * The step that moves life to state, with what the page must do for it.
 * @param {Life} life
 * @param {State} state
 * @param {Effect[]} [effects]
 * @returns {Step}
 */
const moved_to = (life, state, effects = []) => ({ life: { ...life, state }, effects });

/**
 * A new run of life's, for the state that waits for it.
 * @param {Life} life
 */
const next_run = (life) => ({ ...life, last_run: life.last_run + 1 });

/**
 * The states in which the log holds the turn: one log runs at a time.
 * @param {State} state
 */
export const holds_turn = (state) => ['running', 'finishing'].includes(state.kind);

/**
 * The step for event in life's state; an event that the state has no
 * answer for changes nothing, and a file chosen then is let go.
 * @param {Life} life
 * @param {Event} event
 * @returns {Step}
 */
export function step(life, event) {
	const state = life.state;
	/** @type {Step | null} */
	let next = null;
	if (state.kind === 'waiting') next = waiting(life, event);
	else if (state.kind === 'running') next = running(life, state, event);
	else if (state.kind === 'finishing') next = finishing(life, state, event);
	else if (state.kind === 'done') next = done(life, state, event);
	else if (state.kind === 'failed' || state.kind === 'cancelled') next = ended(life, event);
	// A file chosen that no Save waits for, as for a report removed while
	// the chooser was open, is let go.
	if (next === null && event.type === 'chosen')
		next = { life, effects: [{ type: 'abort_stream', stream: event.stream }] };
	return next ?? { life, effects: [] };
}

/**
 * @param {Life} life
 * @param {Event} event
 * @returns {Step | null}
 */
function waiting(life, event) {
	if (event.type === 'start') {
		const started = next_run(life);
		return moved_to(started, { kind: 'running', run: started.last_run, position: 0 }, [
			{ type: 'start_worker', run: started.last_run },
		]);
	}
	if (event.type === 'cancel') return moved_to(life, { kind: 'cancelled', message: cancelled_before });
	if (event.type === 'remove') return moved_to(life, { kind: 'removed' }, [{ type: 'remove_section' }]);
	return null;
}

/**
 * The user's Cancel and Remove while the log holds the turn.
 * @param {Life} life
 * @param {number} position
 * @param {Event} event
 * @returns {Step | null}
 */
function leave_turn(life, position, event) {
	if (event.type === 'cancel')
		return moved_to(life, { kind: 'cancelled', message: cancelled_after(position, life.size) }, [
			{ type: 'stop_worker' },
			{ type: 'turn_over' },
		]);
	if (event.type === 'remove')
		return moved_to(life, { kind: 'removed' }, [
			{ type: 'stop_worker' },
			{ type: 'remove_section' },
			{ type: 'turn_over' },
		]);
	return null;
}

/**
 * @param {Life} life
 * @param {{ kind: 'running', run: number, position: number }} state
 * @param {Event} event
 * @returns {Step | null}
 */
function running(life, state, event) {
	if (event.type === 'cancel' || event.type === 'remove') return leave_turn(life, state.position, event);
	if (!('run' in event) || event.run !== state.run) return null;
	if (event.type === 'progress') return moved_to(life, { ...state, position: event.position });
	if (event.type === 'result')
		return moved_to(life, { kind: 'finishing', run: state.run }, [
			{ type: 'stop_worker' },
			{ type: 'make_view', run: state.run, result: event.result },
		]);
	if (event.type === 'worker_error')
		return moved_to(life, { kind: 'failed', message: cannot_run(event.message) }, [
			{ type: 'stop_worker' },
			{ type: 'turn_over' },
		]);
	return null;
}

/**
 * The worker has finished, and the page makes what it shows: a Cancel
 * would throw the finished report away, so there is none.
 * @param {Life} life
 * @param {{ kind: 'finishing', run: number }} state
 * @param {Event} event
 * @returns {Step | null}
 */
function finishing(life, state, event) {
	if (event.type === 'remove') return leave_turn(life, 0, event);
	if (event.type !== 'view' || event.run !== state.run) return null;
	const { view, result } = event;
	/** @type {Shown} */
	const shown = {
		report: result.report,
		expected: {
			status: result.status,
			report_bytes: result.report_bytes,
			lines: result.lines,
			digest: result.digest,
		},
		print: view.print,
		save: view.save,
		warning: view.warning,
	};
	return moved_to(life, { kind: 'done', shown, message: view.message, failed: view.failed, outcome: '', save: null }, [
		{ type: 'show_report', view },
		{ type: 'turn_over' },
	]);
}

/**
 * @param {Life} life
 * @param {Event} event
 * @returns {Step | null}
 */
function ended(life, event) {
	return event.type === 'remove' ? moved_to(life, { kind: 'removed' }, [{ type: 'remove_section' }]) : null;
}

/**
 * A report shown: Print, Save, and what comes of a Save under way.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {Event} event
 * @returns {Step | null}
 */
function done(life, state, event) {
	if (event.type === 'print') return state.shown.print ? { life, effects: [{ type: 'print' }] } : null;
	if (event.type === 'remove') {
		const save = state.save;
		/** @type {Effect[]} */
		const effects =
			save?.kind === 'making' ? end_making(save) : save?.kind === 'writing' ? [{ type: 'abort_file' }] : [];
		return moved_to(life, { kind: 'removed' }, [...effects, { type: 'remove_section' }]);
	}
	if (state.save === null) {
		if (event.type !== 'save' || !state.shown.save) return null;
		const started = next_run(life);
		return moved_to(started, { ...state, save: { kind: 'choosing', run: started.last_run } }, [
			{ type: 'choose_file', run: started.last_run, name: life.name },
		]);
	}
	if (event.type === 'cancel') return cancel_save(life, state, state.save);
	if (!('run' in event) || event.run !== state.save.run) return null;
	return saving(life, state, state.save, event);
}

/**
 * A Save ends, saved or not: the section says how it went, after what it
 * said before.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {string} outcome
 * @param {Effect[]} [effects]
 * @param {boolean} [failed]
 */
const save_ended = (life, state, outcome, effects = [], failed = state.failed) =>
	moved_to(life, { ...state, save: null, outcome, failed }, effects);

/**
 * Cancel during a Save: a report made again for a download is stopped at
 * once; a chosen file is aborted, and the section waits for it to say
 * whether it closed first, with all of the report, or was left as it was.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {Save} save
 * @returns {Step | null}
 */
function cancel_save(life, state, save) {
	if (save.kind !== 'making' && save.kind !== 'writing') return null;
	const effects = save.kind === 'making' ? end_making(save) : [/** @type {Effect} */ ({ type: 'abort_file' })];
	if (save.file_name === null) return save_ended(life, state, save_outcome.cancelled, effects);
	return moved_to(life, { ...state, save: { kind: 'stopping', run: save.run, file_name: save.file_name } }, effects);
}

/**
 * The answers that a Save under way waits for.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {Save} save
 * @param {Event} event
 * @returns {Step | null}
 */
function saving(life, state, save, event) {
	if (save.kind === 'choosing') return chooser_answer(life, state, save, event);
	if (save.kind === 'making') return making_answer(life, state, save, event);
	if (save.kind === 'checking') {
		if (event.type === 'checked')
			return save_ended(life, state, '', [{ type: 'download', report: save.report, name: life.name }]);
		if (event.type === 'check_failed') return save_ended(life, state, save_outcome.not_held(event.size, event.error));
		return null;
	}
	// The chosen file has all of the report, the one shown, and closes.
	if (event.type === 'file_closing' && save.kind === 'writing')
		return moved_to(life, { ...state, save: { kind: 'closing', run: save.run, file_name: save.file_name } });
	// Writing a kept report, closing the file, or stopping a Save: the
	// chosen file says how it ended.
	if (event.type === 'file_closed') return save_ended(life, state, save_outcome.saved_as(save.file_name));
	if (event.type === 'file_failed')
		return save_ended(
			life,
			state,
			save.kind === 'stopping' ? save_outcome.cancelled : save_outcome.not_written(save.file_name, event.error),
		);
	return null;
}

/**
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {{ kind: 'choosing', run: number }} save
 * @param {Event} event
 * @returns {Step | null}
 */
function chooser_answer(life, state, save, event) {
	const report = state.shown.report;
	const expected = state.shown.expected;
	const run = save.run;
	if (event.type === 'not_chosen') return save_ended(life, state, save_outcome.not_chosen);
	if (event.type === 'chosen') {
		const file_name = event.file_name;
		if (report !== null)
			return moved_to(life, { ...state, save: { kind: 'writing', run, file_name } }, [
				{ type: 'write_kept', run, report, stream: event.stream },
			]);
		return moved_to(life, { ...state, save: { kind: 'making', run, file_name, position: 0, report_made: false } }, [
			{ type: 'make_again', run, stream: event.stream, expected },
		]);
	}
	if (event.type === 'no_chooser') {
		if (report !== null)
			return moved_to(life, { ...state, save: { kind: 'checking', run, report } }, [
				{ type: 'check_report', run, report },
			]);
		return moved_to(
			life,
			{ ...state, save: { kind: 'making', run, file_name: null, position: 0, report_made: false } },
			[{ type: 'make_again', run, stream: null, expected }],
		);
	}
	return null;
}

/**
 * What ends the run that makes a report again: its worker stops, and a
 * chosen file it was written into is left as it was.
 * @param {Extract<Save, { kind: 'making' }>} save
 * @returns {Effect[]}
 */
const end_making = (save) =>
	save.file_name === null ? [{ type: 'stop_worker' }] : [{ type: 'stop_worker' }, { type: 'abort_file' }];

/**
 * The report made again to be saved: it must be the one shown, or the log
 * has changed since. Into a chosen file it goes as the program makes it,
 * and the worker closes the file only when it is the one shown; for a
 * download it is read back and handed over.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {Extract<Save, { kind: 'making' }>} save
 * @param {Event} event
 * @returns {Step | null}
 */
function making_answer(life, state, save, event) {
	if (event.type === 'progress') return moved_to(life, { ...state, save: { ...save, position: event.position } });
	// The worker has made the report and stopped; only the file is to say.
	if (save.report_made && (event.type === 'result' || event.type === 'worker_error')) return null;
	if (event.type === 'worker_error')
		return save_ended(life, state, save_outcome.not_run(event.message), end_making(save));
	if (event.type === 'result') return report_made_again(life, state, save, event.result);
	if (save.file_name === null) return null;
	// The worker closes its stream only when the report is the one shown;
	// the file then has all of it, and closes.
	if (event.type === 'file_closing')
		return moved_to(life, { ...state, save: { kind: 'closing', run: save.run, file_name: save.file_name } }, [
			{ type: 'stop_worker' },
		]);
	if (event.type === 'file_closed')
		return save_ended(life, state, save_outcome.saved_as(save.file_name), [{ type: 'stop_worker' }]);
	if (event.type === 'file_failed')
		return save_ended(life, state, save_outcome.not_written(save.file_name, event.error), [{ type: 'stop_worker' }]);
	return null;
}

/**
 * The report made again: the one shown, or not.
 * @param {Life} life
 * @param {Extract<State, { kind: 'done' }>} state
 * @param {Extract<Save, { kind: 'making' }>} save
 * @param {Result} result
 * @returns {Step}
 */
function report_made_again(life, state, save, result) {
	if (!same_report(state.shown.expected, result))
		return save_ended(life, state, save_outcome.changed, end_making(save), true);
	if (save.file_name !== null)
		return moved_to(life, { ...state, save: { ...save, report_made: true } }, [{ type: 'stop_worker' }]);
	const report = result.report;
	if (report === null) return save_ended(life, state, save_outcome.changed, [{ type: 'stop_worker' }], true);
	return moved_to(life, { ...state, save: { kind: 'checking', run: save.run, report } }, [
		{ type: 'stop_worker' },
		{ type: 'check_report', run: save.run, report },
	]);
}

/**
 * What the section shows: the state that scripts which drive the page
 * read, the status, the progress bar's value (null: no bar), which
 * controls are offered and whether Save can be used, whether the section
 * is set apart as failed or a warning, and the control that takes the
 * focus from one that is no longer usable.
 * @typedef {object} Look
 * @property {'waiting' | 'running' | 'done' | 'failed' | 'cancelled' | 'removed'} state
 * @property {string} status
 * @property {number | null} progress
 * @property {boolean} cancel
 * @property {boolean} save
 * @property {boolean} save_disabled
 * @property {boolean} print
 * @property {boolean} failed
 * @property {boolean} warning
 * @property {'cancel' | 'save' | 'print' | 'remove'} focus
 */

/**
 * What the section shows in life's state.
 * @param {Life} life
 * @returns {Look}
 */
export function look(life) {
	const state = life.state;
	/** @type {Look} */
	const base = {
		state: 'done',
		status: '',
		progress: null,
		cancel: false,
		save: false,
		save_disabled: false,
		print: false,
		failed: false,
		warning: false,
		focus: 'remove',
	};
	if (state.kind === 'waiting')
		return {
			...base,
			state: 'waiting',
			status: status.waiting,
			progress: 0,
			cancel: true,
			focus: 'cancel',
		};
	if (state.kind === 'running')
		return {
			...base,
			state: 'running',
			status: status.reading,
			progress: state.position,
			cancel: true,
			focus: 'cancel',
		};
	if (state.kind === 'finishing') return { ...base, state: 'running', status: status.reading, progress: life.size };
	if (state.kind !== 'done')
		return { ...base, state: state.kind, status: state.kind === 'removed' ? '' : state.message, failed: true };
	const shown = state.shown;
	/** @type {Look} */
	const finished = {
		...base,
		status: state.message + state.outcome,
		save: shown.save,
		print: shown.print,
		failed: state.failed,
		warning: shown.warning,
		focus: shown.save ? 'save' : 'remove',
	};
	return state.save === null ? finished : saving_look(finished, state.save);
}

/**
 * What a section shows while a Save is under way: Cancel, where a Cancel
 * still stops it, and the focus there from Save, which is not usable
 * until the Save ends.
 * @param {Look} finished
 * @param {Save} save
 * @returns {Look}
 */
function saving_look(finished, save) {
	if (save.kind === 'choosing' || save.kind === 'checking') return finished;
	const busy = { ...finished, save_disabled: true };
	// While the chosen file closes, or the Save stops, the focus is on
	// Print, whose Enter loses nothing: a second Enter meant for Save must
	// not remove the report.
	if (save.kind === 'closing') return { ...busy, status: status.saving, focus: 'print' };
	if (save.kind === 'stopping') return { ...busy, status: status.stopping, focus: 'print' };
	if (save.kind === 'writing') return { ...busy, status: status.saving, cancel: true, focus: 'cancel' };
	return {
		...busy,
		status: status.making_again,
		progress: save.position,
		cancel: true,
		focus: 'cancel',
	};
}
