// What the browser can do, asked once, as the page loads.

/**
 * Whether probe runs without throwing.
 * @param {() => void} probe
 */
function can(probe) {
	try {
		probe();
		return true;
	} catch {
		return false;
	}
}

// Whether the browser's files read as streams of bytes, into a buffer of
// the reader's: WebKit's do not.
export const streams_into_buffers = can(() => new Blob().stream().getReader({ mode: 'byob' }).releaseLock());

// Whether the browser can hand a stream to a worker, as a Save into a
// chosen file does; WebKit's cannot.
export const hands_streams = can(() => {
	const stream = new WritableStream();
	structuredClone(stream, { transfer: [stream] });
});
