// Events for one report's life, taken one at a time. Carrying out a
// step's effects may feed another event before it is done, as an effect
// that answers at once does; that event waits until they are, so that
// every effect is carried out for the life of its own step.

/**
 * A feed that hands each event to take in turn, never while take is
 * still busy with the one before.
 * @template E
 * @param {(event: E) => void} take
 * @returns {(event: E) => void}
 */
export function one_at_a_time(take) {
	/** @type {E[]} */
	const waiting = [];
	let busy = false;
	return (event) => {
		waiting.push(event);
		if (busy) return;
		busy = true;
		try {
			while (waiting.length > 0) take(/** @type {E} */ (waiting.shift()));
		} finally {
			busy = false;
		}
	};
}
