// The pipe of a report into a chosen file, under node with its own web
// streams: a file that takes it all and closes, one that fails part way,
// and a Cancel at each moment, before the first block, between blocks,
// and once the file has all of it and closes, which it then does.
// node --test web/tests/pipe.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pipe_into } from '../page/pipe.js';

/**
 * @typedef {import('../page/life.js').Event} Event
 */

/**
 * A chosen file that records what it was given and how it ended; it
 * fails at its fail_at'th block, where that is set, and takes its time
 * to close, and to be left as it was.
 * @param {number} [fail_at]
 */
function chosen_file(fail_at) {
	const file = { blocks: /** @type {string[]} */ ([]), closed: false, aborted: false };
	/** @type {() => void} */
	let let_close = () => {};
	const closing = new Promise((resolve) => {
		let_close = () => resolve(undefined);
	});
	const stream = new WritableStream({
		write(block) {
			if (file.blocks.length === fail_at) throw new DOMException('The disk is full.', 'QuotaExceededError');
			file.blocks.push(new TextDecoder().decode(block));
		},
		async close() {
			await closing;
			file.closed = true;
		},
		async abort() {
			await new Promise((resolve) => setTimeout(resolve, 5));
			file.aborted = true;
		},
	});
	return { file, stream, let_close };
}

/**
 * A report that comes a block at a time, as the test hands each on, and
 * the pipe of it into file, with every event it feeds; on hears each
 * event as it is fed, as the page's life does.
 * @param {WritableStream<Uint8Array>} stream
 * @param {(event: Event, cancel: () => void) => void} [on]
 * @param {number} [wait] how long a write may take
 */
function piped(stream, on = () => {}, wait = undefined) {
	/** @type {ReadableStreamDefaultController<Uint8Array>} */
	let controller;
	let cancelled = false;
	const readable = new ReadableStream({
		start(c) {
			controller = c;
		},
		cancel() {
			cancelled = true;
		},
	});
	/** @type {Event[]} */
	const events = [];
	/** @type {(() => void)[]} */
	const waiting = [];
	const held = { file_stop: /** @type {{ abort(): void } | null} */ (null) };
	const cancel = () => held.file_stop?.abort();
	const done = pipe_into(
		held,
		7,
		(event) => {
			events.push(event);
			on(event, cancel);
			for (const wake of waiting.splice(0)) wake();
		},
		readable,
		stream,
		wait,
	);
	return {
		events,
		done,
		// Whether the pipe let the report go, which stops the worker that
		// makes it.
		cancelled: () => cancelled,
		// Once the pipe has let the report go, a block or the end has
		// nowhere to go.
		/** @param {string} text */
		block: (text) => {
			if (!cancelled) controller.enqueue(new TextEncoder().encode(text));
		},
		end: () => {
			if (!cancelled) controller.close();
		},
		cancel,
		/** @param {Error} error */
		fail: (error) => controller.error(error),
		// Settles once an event of this type has been fed.
		/** @param {string} type */
		until: (type) =>
			new Promise((resolve) => {
				const look = () => (events.some((e) => e.type === type) ? resolve(undefined) : waiting.push(look));
				look();
			}),
		// Settles once every block handed on has reached the file.
		/** @param {{ blocks: string[] }} file @param {number} count */
		taken: async (file, count) => {
			while (file.blocks.length < count) await new Promise((resolve) => setImmediate(resolve));
		},
	};
}

test('a file that takes all of the report closes, and says so once it has', async () => {
	const { file, stream, let_close } = chosen_file();
	const pipe = piped(stream);
	pipe.block('a');
	pipe.block('b');
	pipe.end();
	await pipe.until('file_closing');
	assert.deepEqual(pipe.events, [{ type: 'file_closing', run: 7 }]);
	let_close();
	await pipe.done;
	assert.deepEqual(pipe.events, [
		{ type: 'file_closing', run: 7 },
		{ type: 'file_closed', run: 7 },
	]);
	assert.deepEqual(file, { blocks: ['a', 'b'], closed: true, aborted: false });
});

test('a file that fails part way says why, and is left as it was', async () => {
	const { file, stream } = chosen_file(1);
	const pipe = piped(stream);
	pipe.block('a');
	pipe.block('b');
	await pipe.done;
	assert.deepEqual(pipe.events, [{ type: 'file_failed', run: 7, error: 'QuotaExceededError' }]);
	assert.deepEqual(file.blocks, ['a']);
	assert.equal(file.closed, false);
	assert.equal(pipe.cancelled(), true, 'the report is let go, and the worker with it');
});

test('a report that breaks off leaves the file as it was', async () => {
	const { file, stream } = chosen_file();
	const pipe = piped(stream);
	pipe.block('a');
	await pipe.taken(file, 1);
	pipe.fail(new RangeError('the worker stopped'));
	await pipe.done;
	assert.deepEqual(pipe.events, [{ type: 'file_failed', run: 7, error: 'RangeError' }]);
	// The pipe does not wait for the abort here, which a write that never
	// ends would hold for ever.
	while (!file.aborted) await new Promise((resolve) => setTimeout(resolve, 1));
	assert.deepEqual(file, { blocks: ['a'], closed: false, aborted: true });
});

test('a Cancel leaves the file as it was, before its first block and between blocks; once it closes, it closes', async () => {
	for (const moment of ['before the first block', 'between blocks', 'as it closes']) {
		const { file, stream, let_close } = chosen_file();
		// The Cancel that comes as the file is said to close, before the
		// pipe has asked it to. The life takes the AbortError to say that
		// the file was left as it was: it must be so by then.
		let aborted_when_said = false;
		const pipe = piped(stream, (event, cancel) => {
			if (moment === 'as it closes' && event.type === 'file_closing') cancel();
			if (event.type === 'file_failed') aborted_when_said = file.aborted;
		});
		if (moment === 'before the first block') pipe.cancel();
		pipe.block('a');
		await pipe.taken(file, moment === 'before the first block' ? 0 : 1);
		if (moment === 'between blocks') pipe.cancel();
		pipe.block('b');
		pipe.end();
		if (moment === 'as it closes') {
			await pipe.until('file_closing');
			let_close();
		}
		await pipe.done;
		const end = pipe.events.at(-1);
		if (moment === 'as it closes') {
			assert.deepEqual(end, { type: 'file_closed', run: 7 }, moment);
			assert.deepEqual(file, { blocks: ['a', 'b'], closed: true, aborted: false }, moment);
		} else {
			assert.deepEqual(pipe.events, [{ type: 'file_failed', run: 7, error: 'AbortError' }], moment);
			assert.equal(aborted_when_said && !file.closed, true, moment);
			assert.equal(pipe.cancelled(), true, moment);
			assert.deepEqual(file.blocks, moment === 'between blocks' ? ['a'] : [], moment);
		}
		// A Cancel after the end changes nothing.
		pipe.cancel();
		assert.equal(pipe.events.length, moment === 'as it closes' ? 2 : 1, moment);
	}
});

test(
	'a file that never takes a write fails the Save once its time is up; a slow one within it does not',
	{ timeout: 10000 },
	async () => {
		const stuck = new WritableStream({ write: () => new Promise(() => {}) });
		const pipe = piped(stuck, () => {}, 30);
		pipe.block('a');
		await pipe.done;
		assert.deepEqual(pipe.events, [{ type: 'file_failed', run: 7, error: 'TimeoutError' }]);
		/** @type {string[]} */
		const blocks = [];
		const slow = new WritableStream({
			async write(block) {
				await new Promise((resolve) => setTimeout(resolve, 10));
				blocks.push(new TextDecoder().decode(block));
			},
		});
		const slow_pipe = piped(slow, () => {}, 1000);
		slow_pipe.block('a');
		slow_pipe.block('b');
		slow_pipe.end();
		await slow_pipe.done;
		assert.deepEqual(slow_pipe.events, [
			{ type: 'file_closing', run: 7 },
			{ type: 'file_closed', run: 7 },
		]);
		assert.deepEqual(blocks, ['a', 'b']);
	},
);
