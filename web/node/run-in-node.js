#!/usr/bin/env node
// Runs the web page's module under node, with the page's own runtime
// (runtime.js), as the cross-build check and the bench run it:
//
//   node run-in-node.js MODULE.wasm LOG
//     prints LOG's report and exits with the program's status;
//   node run-in-node.js MODULE.wasm --each FOLDER OUT <NAMES
//     runs, for each NAME on standard input (a name a line), the log
//     FOLDER/NAME.EXP into OUT/NAME.PRN, and prints "NAME STATUS" a line
//     each, as check-builds wants the other builds' runs.
//
// The log is the file of the name that the program completes from LOG,
// as the program itself opens it: examples/run3 reads examples/run3.exp.
import fs from 'node:fs';
import path from 'node:path';
import { run_tolvaner } from '../module/runtime.js';

// node leaves a pipe on standard output non-blocking: a write that would
// wait is tried again a moment later.
/**
 * @param {number} fd
 * @param {Uint8Array} bytes
 */
function write_all(fd, bytes) {
	const pause = new Int32Array(new SharedArrayBuffer(4));
	for (let done = 0; done < bytes.length;) {
		try {
			done += fs.writeSync(fd, bytes, done);
		} catch (error) {
			if (/** @type {NodeJS.ErrnoException} */ (error).code !== 'EAGAIN') throw error;
			Atomics.wait(pause, 0, 0, 1);
		}
	}
}

/**
 * The status of the program's run on log, its report written to out.
 * @param {WebAssembly.Module} module
 * @param {string} log
 * @param {number} out
 */
function report_of(module, log, out) {
	/** @type {number | null} */
	let fd = null;
	const open = (/** @type {string} */ name) => {
		fd = fs.openSync(name, 'r');
	};
	const read = (/** @type {Uint8Array} */ into) => fs.readSync(/** @type {number} */ (fd), into, 0, into.length, null);
	const write = (/** @type {Uint8Array} */ bytes) => write_all(out, bytes);
	try {
		return run_tolvaner(module, log, read, write, open).status;
	} finally {
		if (fd !== null) fs.closeSync(fd);
	}
}

const [module_file, log, log_folder, report_folder] = process.argv.slice(2);
if (!module_file || !log) {
	console.error('usage: run-in-node.js MODULE.wasm LOG | MODULE.wasm --each FOLDER OUT <NAMES');
	process.exit(2);
}
const wasm_module = new WebAssembly.Module(fs.readFileSync(module_file));
if (log !== '--each') {
	process.exitCode = report_of(wasm_module, log, process.stdout.fd);
} else {
	const names = fs
		.readFileSync(0, 'utf8')
		.split('\n')
		.filter((line) => line !== '');
	const statuses = [];
	for (const name of names) {
		const report = fs.openSync(path.join(report_folder, name + '.PRN'), 'w');
		statuses.push(name + ' ' + report_of(wasm_module, path.join(log_folder, name + '.EXP'), report));
		fs.closeSync(report);
	}
	process.stdout.write(statuses.join('\n') + '\n');
}
