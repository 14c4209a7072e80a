// The module's side of a run, the same in the page's worker and in node:
// runs the program on one log and hands back its status, whether a read
// failed, how many bytes of the log the program took, the digest of the
// bytes it read, and how many lines its report has. open(name) is given
// the name that the program completed and throws when it names no log to
// read; without it every name opens the one log. read(into) puts the
// log's next bytes into the Uint8Array into, a view into the module's
// memory that holds only until it returns, as many as it holds at most,
// and gives their count, 0 at the end of the log; it throws when the file
// cannot be read;
// write(bytes) takes each block of the report, a view into the module's
// memory that holds only until it returns, and throws when it cannot keep
// the bytes.

/**
 * What the module exports.
 * @typedef {object} TolvanerExports
 * @property {WebAssembly.Memory} memory
 * @property {(size: number) => number} argument_room room for the log's name, 0 when there is none
 * @property {() => void} start runs the program; it ends by the end import
 * @property {() => number} log_bytes_taken
 * @property {() => bigint} log_digest the digest of the log's bytes that the run read
 * @property {() => number} report_lines how many lines, each ended by CR LF, the run's report has
 * @property {() => number} wait_room where the module keeps its calls while it waits for a read
 * @property {(room: number) => void} asyncify_start_unwind
 * @property {() => void} asyncify_stop_unwind
 * @property {(room: number) => void} asyncify_start_rewind
 * @property {() => void} asyncify_stop_rewind
 * @property {() => number} asyncify_get_state 0 running, 1 unwinding, 2 rewinding
 */

// What asyncify_get_state says while the module winds its calls back.
const rewinding = 2;

/**
 * How a run ended.
 * @typedef {object} RunResult
 * @property {number} status the program's exit status
 * @property {boolean} read_failed whether a read of the log failed
 * @property {number} bytes_taken how many bytes of the log the program took
 * @property {string} digest the digest of the log's bytes that the program read, in 16 hexadecimal digits
 * @property {number} lines how many lines, each ended by CR LF, its report has
 */

/**
 * @callback Read
 * @param {Uint8Array} into
 * @returns {number | Promise<number>}
 */

// Thrown by the module's end import to leave the module at once, as exit
// leaves a program.
class TolvanerEnd {
	/** @param {number} status */
	constructor(status) {
		this.status = status;
	}
}

/**
 * What a run knows of its instance: the module's exports, once there is
 * one, and whether a read of the log failed.
 * @typedef {{ exports: TolvanerExports | null, read_failed: boolean }} RunState
 */

/**
 * The module's imports, answered by open, read and write for run;
 * wrap_read(log_read) gives the import that the module calls to read. A
 * read that throws, or whose promise fails, is a failed read.
 * @param {RunState} run
 * @param {Read} read
 * @param {(bytes: Uint8Array) => void} write
 * @param {((name: string) => void) | undefined} open
 * @param {(log_read: (pointer: number, size: number) => number | Promise<number>) => unknown} wrap_read
 */
function tolvaner_imports(run, read, write, open, wrap_read) {
	const memory = () => /** @type {TolvanerExports} */ (run.exports).memory;
	return {
		tolvaner: {
			/** @param {number} pointer */
			log_open(pointer) {
				const bytes = new Uint8Array(memory().buffer, pointer);
				const completed = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
				try {
					if (open) open(completed);
				} catch {
					return -1;
				}
				return 0;
			},
			log_read: wrap_read((pointer, size) => {
				const failed = () => {
					run.read_failed = true;
					return -1;
				};
				try {
					const count = read(new Uint8Array(memory().buffer, pointer, size));
					return count instanceof Promise ? count.catch(failed) : count;
				} catch {
					return failed();
				}
			}),
			/**
			 * @param {number} pointer
			 * @param {number} size
			 */
			report_write(pointer, size) {
				try {
					write(new Uint8Array(memory().buffer, pointer, size));
				} catch {
					return -1;
				}
				return size;
			},
			/** @param {number} status */
			end(status) {
				throw new TolvanerEnd(status);
			},
		},
	};
}

/**
 * The module's instance, with the log's name in its memory.
 * @param {WebAssembly.Module} module
 * @param {string} name
 * @param {Read} read
 * @param {(bytes: Uint8Array) => void} write
 * @param {((name: string) => void) | undefined} open
 * @param {(log_read: (pointer: number, size: number) => number | Promise<number>) => unknown} wrap_read
 */
function tolvaner_instance(module, name, read, write, open, wrap_read) {
	/** @type {RunState} */
	const run = { exports: null, read_failed: false };
	const imports = tolvaner_imports(run, read, write, open, wrap_read);
	const instance = new WebAssembly.Instance(module, /** @type {WebAssembly.Imports} */ (imports));
	const exports = /** @type {TolvanerExports} */ (/** @type {unknown} */ (instance.exports));
	run.exports = exports;
	const encoded = new TextEncoder().encode(name);
	const room = exports.argument_room(encoded.length);
	if (room !== 0) new Uint8Array(exports.memory.buffer, room, encoded.length).set(encoded);
	return {
		exports,
		get read_failed() {
			return run.read_failed;
		},
	};
}

/**
 * @param {{ exports: TolvanerExports, read_failed: boolean }} run
 * @param {unknown} [error]
 * @returns {RunResult}
 */
function tolvaner_result(run, error) {
	if (error instanceof TolvanerEnd)
		return {
			status: error.status & 0xff,
			read_failed: run.read_failed,
			bytes_taken: run.exports.log_bytes_taken(),
			digest: BigInt.asUintN(64, run.exports.log_digest()).toString(16).padStart(16, '0'),
			lines: run.exports.report_lines(),
		};
	throw error === undefined ? new Error('the module returned without an exit status') : error;
}

/**
 * @param {WebAssembly.Module} module
 * @param {string} name
 * @param {(into: Uint8Array) => number} read
 * @param {(bytes: Uint8Array) => void} write
 * @param {(name: string) => void} [open]
 */
export function run_tolvaner(module, name, read, write, open) {
	const run = tolvaner_instance(module, name, read, write, open, (log_read) => log_read);
	try {
		run.exports.start();
	} catch (error) {
		return tolvaner_result(run, error);
	}
	return tolvaner_result(run);
}

/**
 * The same, where read(into) may give a promise of its count, and into
 * holds until that promise settles. The module waits for each such read:
 * binaryen's asyncify, with which the build makes it, unwinds its calls
 * into its wait room (wait_room) and returns from start; once the bytes
 * are there, start is called again and winds them back, and the read
 * gives its count. Gives a promise of what run_tolvaner gives.
 * @param {WebAssembly.Module} module
 * @param {string} name
 * @param {(into: Uint8Array) => number | Promise<number>} read
 * @param {(bytes: Uint8Array) => void} write
 * @param {(name: string) => void} [open]
 */
export async function run_tolvaner_waiting(module, name, read, write, open) {
	/** @type {Promise<number> | null} */
	let waiting_for = null;
	let count = 0;
	/** @type {(log_read: (pointer: number, size: number) => number | Promise<number>) => unknown} */
	const wrap_read = (log_read) => (/** @type {number} */ pointer, /** @type {number} */ size) => {
		if (exports.asyncify_get_state() === rewinding) {
			exports.asyncify_stop_rewind();
			return count;
		}
		const got = log_read(pointer, size);
		if (typeof got === 'number') return got;
		waiting_for = got;
		exports.asyncify_start_unwind(room);
		return 0;
	};
	const run = tolvaner_instance(module, name, read, write, open, wrap_read);
	const exports = run.exports;
	const room = exports.wait_room();
	for (;;) {
		try {
			exports.start();
		} catch (error) {
			return tolvaner_result(run, error);
		}
		if (waiting_for === null) return tolvaner_result(run);
		exports.asyncify_stop_unwind();
		count = await waiting_for;
		waiting_for = null;
		exports.asyncify_start_rewind(room);
	}
}
