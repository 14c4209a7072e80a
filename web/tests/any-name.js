// node tests/any-name.js MODULE.wasm LOG NAME: the module's report of the
// log LOG, named NAME, with a stand-in open that takes any name, even one
// that no file system can open, such as one too long for it; exits with
// the program's status, or 3 when the name it opened is not NAME
// completed.
import fs from 'node:fs';
import { run_tolvaner } from '../module/runtime.js';

const [module_file, log_file, name] = process.argv.slice(2);
const log = fs.readFileSync(log_file);
let at = 0;
let opened = '';
/** @type {Buffer[]} */
const report = [];
/** @param {Uint8Array} into */
const read = (into) => {
	const part = log.subarray(at, at + into.length);
	into.set(part);
	at += part.length;
	return part.length;
};
const result = run_tolvaner(
	new WebAssembly.Module(fs.readFileSync(module_file)),
	name,
	read,
	(bytes) => report.push(Buffer.from(bytes)),
	(completed) => {
		opened = completed;
	},
);
process.stdout.write(Buffer.concat(report));
process.exitCode = opened === name + '.exp' ? result.status : 3;
