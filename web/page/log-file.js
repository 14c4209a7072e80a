// What the page reads of a log's file once its run has ended, to say where
// and why its report ended: plain reads of a Blob, the same in a browser
// and under node.

/** @typedef {import('./messages.js').LogBytes} LogBytes */

/**
 * How many line feeds file holds before offset end, read as a stream, a
 * part at a time, so that a long log is never held whole.
 * @param {Blob} file
 * @param {number} end
 */
export async function line_feeds(file, end) {
	const reader = file.slice(0, end).stream().getReader();
	let lines = 0;
	for (;;) {
		const { done, value } = await reader.read();
		if (done) return lines;
		for (let i = value.indexOf(10); i !== -1; i = value.indexOf(10, i + 1)) lines++;
	}
}

/**
 * @param {Blob} file
 * @returns {LogBytes}
 */
export function log_bytes(file) {
	return {
		bytes: async (start, end) => new Uint8Array(await file.slice(start, end).arrayBuffer()),
		line_feeds: (end) => line_feeds(file, end),
		// Asked only of a file of no bytes.
		readable: () =>
			file.arrayBuffer().then(
				() => true,
				() => false,
			),
	};
}
