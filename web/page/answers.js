// What the browser's answers mean for a report's life: the effects report
// what happened as bare facts, and these plain functions make each the
// event that the life takes.
/**
 * @typedef {import('./life.js').Event} Event
 */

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
