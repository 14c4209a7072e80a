// node tests/digest-of-each-read.js MODULE.wasm: the module's digest of
// the log takes every read the program makes, the shortest too. Two logs
// of 1 MiB and one byte, which the program reads in a read of 1 MiB and
// one of a byte, differ in that last byte alone, past the columns that a
// test record reads: their reports are the same, their digests not.
import fs from 'node:fs';
import assert from 'node:assert/strict';
import { run_tolvaner } from '../module/runtime.js';

const module = new WebAssembly.Module(fs.readFileSync(process.argv[2]));
const size = (1 << 20) + 1;
const header = 'H one byte past 1 MiB\r\n';
const test_line = 'T  1 0000 0100\r\n';
const tests = Math.floor((size - header.length - test_line.length) / test_line.length);
const last_line = 'T  1 0000 0100'.padEnd(size - header.length - tests * test_line.length - 1);

/** @param {string} last_byte */
function run(last_byte) {
	const log = Buffer.from(header + test_line.repeat(tests) + last_line + last_byte, 'latin1');
	assert.equal(log.length, size);
	let at = 0;
	/** @type {number[]} */
	const reads = [];
	/** @type {Buffer[]} */
	const report = [];
	const result = run_tolvaner(
		module,
		'one-byte-past',
		(into) => {
			const part = log.subarray(at, at + into.length);
			into.set(part);
			at += part.length;
			reads.push(part.length);
			return part.length;
		},
		(bytes) => report.push(Buffer.from(bytes)),
	);
	return { ...result, reads, report: Buffer.concat(report) };
}

const x = run('x');
const y = run('y');
assert.deepEqual(x.reads, [1 << 20, 1, 0], 'the program reads the last byte alone');
assert.equal(x.status, 0);
assert.equal(x.bytes_taken, size);
assert.ok(x.report.equals(y.report), 'the reports are the same');
assert.notEqual(x.digest, y.digest, 'the digest has not taken the last byte');
console.log(`a log that differs in the byte of a read of its own has another digest (${x.digest}, ${y.digest})`);
