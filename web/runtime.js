// The module's side of a run, the same in the page's worker and in node:
// runs the program on one log and hands back its status, whether a read
// failed, and how many bytes of the log the program took. open(name) is
// given the name that the program completed and throws when it names no
// log to read; without it every name opens the one log. read(into) puts
// the log's next bytes into the Uint8Array into, a view into the module's
// memory that holds only until it returns, as many as it holds at most,
// and gives their count, 0 at the end of the log; it throws when the file
// cannot be read;
// write(bytes) takes each block of the report, a view into the module's
// memory that holds only until it returns, and throws when it cannot keep
// the bytes.
'use strict';

// Thrown by the module's end import to leave the module at once, as exit
// leaves a program.
class TolvanerEnd {
	constructor(status) {
		this.status = status;
	}
}

// The module's instance, its imports answered by open, read and write;
// wrap_read(log_read) gives the import that the module calls to read. A
// read that throws, or whose promise fails, is a failed read.
function tolvaner_instance(module, name, read, write, open, wrap_read) {
	const run = { instance: null, read_failed: false };
	const memory = () => run.instance.exports.memory;
	const imports = {
		tolvaner: {
			log_open(pointer) {
				const bytes = new Uint8Array(memory().buffer, pointer);
				const completed = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
				try {
					if (open)
						open(completed);
				} catch (error) {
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
				} catch (error) {
					return failed();
				}
			}),
			report_write(pointer, size) {
				try {
					write(new Uint8Array(memory().buffer, pointer, size));
				} catch (error) {
					return -1;
				}
				return size;
			},
			end(status) {
				throw new TolvanerEnd(status);
			},
		},
	};
	run.instance = new WebAssembly.Instance(module, imports);
	const encoded = new TextEncoder().encode(name);
	const room = run.instance.exports.argument_room(encoded.length);
	if (room !== 0)
		new Uint8Array(memory().buffer, room, encoded.length).set(encoded);
	return run;
}

function tolvaner_result(run, error) {
	if (error instanceof TolvanerEnd)
		return { status: error.status & 0xff, read_failed: run.read_failed,
			bytes_taken: run.instance.exports.log_bytes_taken() };
	throw error === undefined ? new Error('the module returned without an exit status') : error;
}

function run_tolvaner(module, name, read, write, open) {
	const run = tolvaner_instance(module, name, read, write, open, (log_read) => log_read);
	try {
		run.instance.exports.start();
	} catch (error) {
		return tolvaner_result(run, error);
	}
	return tolvaner_result(run);
}

// The same, where read(into) gives a promise of its count, and into holds
// until that promise settles: the module waits for each read, suspended
// (WebAssembly.Suspending, in engines that have it), so that a file can
// be read a part at a time into one buffer. Gives a promise of what
// run_tolvaner gives.
async function run_tolvaner_suspending(module, name, read, write, open) {
	const run = tolvaner_instance(module, name, read, write, open, (log_read) => new WebAssembly.Suspending(log_read));
	try {
		await WebAssembly.promising(run.instance.exports.start)();
	} catch (error) {
		return tolvaner_result(run, error);
	}
	return tolvaner_result(run);
}

if (typeof module !== 'undefined')
	module.exports = { run_tolvaner, run_tolvaner_suspending };
