// What the browser's answers mean for a report's life: the effects report
// what happened as bare facts, and these plain functions make each the
// event that the life takes.
/**
 * @typedef {import('./life.js').Event} Event
 */

/**
 * Whether Save asks for a file to save in: where the browser offers a
 * chooser whose file takes a stream, and can hand a stream to the worker
 * that writes the report into it; elsewhere the report is downloaded.
 * @param {boolean} has_chooser
 * @param {boolean} hands_streams
 */
export const offers_chooser = (has_chooser, hands_streams) => has_chooser && hands_streams;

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
