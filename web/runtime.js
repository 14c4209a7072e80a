// The module's side of a run, the same in the page's worker and in node:
// runs the program on one log and hands back its status, whether a read
// failed, how many bytes of the log the program took, and the digest of
// the bytes it read. open(name) is given the name that the program
// completed and throws when it names no log to read; without it every name opens the one log. read(into) puts
// the log's next bytes into the Uint8Array into, a view into the module's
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
 */

/**
 * How a run ended.
 * @typedef {object} RunResult
 * @property {number} status the program's exit status
 * @property {boolean} read_failed whether a read of the log failed
 * @property {number} bytes_taken how many bytes of the log the program took
 * @property {string} digest the digest of the log's bytes that the program read, in 16 hexadecimal digits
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
			digest: run.exports.log_digest().toString(16).padStart(16, '0'),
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
 * The same, where read(into) gives a promise of its count, and into holds
 * until that promise settles: the module waits for each read, suspended
 * (WebAssembly.Suspending, in engines that have it), so that a file can
 * be read a part at a time into one buffer. Gives a promise of what
 * run_tolvaner gives.
 * @param {WebAssembly.Module} module
 * @param {string} name
 * @param {(into: Uint8Array) => Promise<number>} read
 * @param {(bytes: Uint8Array) => void} write
 * @param {(name: string) => void} [open]
 */
export async function run_tolvaner_suspending(module, name, read, write, open) {
	const run = tolvaner_instance(module, name, read, write, open, (log_read) => new WebAssembly.Suspending(log_read));
	try {
		await WebAssembly.promising(run.exports.start)();
	} catch (error) {
		return tolvaner_result(run, error);
	}
	return tolvaner_result(run);
}
