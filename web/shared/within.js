// A wait with a bound: what a promise gives, or a failure once its time is
// up, for the reads of a log and the writes of a Save, which a browser
// could otherwise leave waiting for ever.

/**
 * What promise gives, or, once ms milliseconds have gone by without it,
 * a TimeoutError, with late() called first.
 * @template T
 * @param {Promise<T>} promise
 * @param {number} ms
 * @param {() => void} [late]
 * @returns {Promise<T>}
 */
export function within(promise, ms, late = () => {}) {
	/** @type {ReturnType<typeof setTimeout> | undefined} */
	let timer;
	/** @type {Promise<never>} */
	const timeout = new Promise((_, reject) => {
		timer = setTimeout(() => {
			late();
			reject(new DOMException('nothing came in ' + ms + ' ms', 'TimeoutError'));
		}, ms);
	});
	return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}
