// What the browser's answers mean for a report's life: the effects report
// what happened as bare facts, and these plain functions make each the
// event that the life takes.
import { may_be_a_log } from './messages.js';

/**
 * @typedef {import('./life.js').Event} Event
 */

/**
 * Whether Save asks for a file to save in: where the browser offers a
 * chooser whose file takes a stream, and the program can wait for the
 * file; elsewhere the report is downloaded.
 * @param {boolean} has_chooser
 * @param {boolean} can_wait
 */
export const offers_chooser = (has_chooser, can_wait) => has_chooser && can_wait;

/**
 * The chooser's failure, the name of its error: the user chose no file
 * (AbortError), or the browser will not offer one from this page, or the
 * chosen file cannot be written (opening), and the report is downloaded.
 * @param {number} run
 * @param {string} error
 * @param {'choosing' | 'opening'} when
 * @returns {Event}
 */
export const chooser_failed = (run, error, when) => ({
	type: when === 'choosing' && error === 'AbortError' ? 'not_chosen' : 'no_chooser',
	run,
});

/**
 * The page's own read of a log's first bytes, null where they could not
 * be read: such a log may still be one, and its whole read says what it
 * can.
 * @param {number} run
 * @param {Uint8Array | null} first
 * @returns {Event}
 */
export const first_bytes_read = (run, first) => ({
	type: 'first_read',
	run,
	may_be_a_log: first === null || may_be_a_log(first),
});
