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

function run_tolvaner(module, name, read, write, open) {
	let memory = null;
	let read_failed = false;
	// Thrown by the module's end import to leave the module at once, as
	// exit leaves a program.
	class End {
		constructor(status) {
			this.status = status;
		}
	}
	const imports = {
		tolvaner: {
			log_open(pointer) {
				const bytes = new Uint8Array(memory.buffer, pointer);
				const completed = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
				try {
					if (open)
						open(completed);
				} catch (error) {
					return -1;
				}
				return 0;
			},
			log_read(pointer, size) {
				try {
					return read(new Uint8Array(memory.buffer, pointer, size));
				} catch (error) {
					read_failed = true;
					return -1;
				}
			},
			report_write(pointer, size) {
				try {
					write(new Uint8Array(memory.buffer, pointer, size));
				} catch (error) {
					return -1;
				}
				return size;
			},
			end(status) {
				throw new End(status);
			},
		},
	};
	const instance = new WebAssembly.Instance(module, imports);
	memory = instance.exports.memory;
	const encoded = new TextEncoder().encode(name);
	const room = instance.exports.argument_room(encoded.length);
	if (room !== 0)
		new Uint8Array(memory.buffer, room, encoded.length).set(encoded);
	try {
		instance.exports.start();
	} catch (error) {
		if (error instanceof End)
			return { status: error.status & 0xff, read_failed, bytes_taken: instance.exports.log_bytes_taken() };
		throw error;
	}
	throw new Error('the module returned without an exit status');
}

if (typeof module !== 'undefined')
	module.exports = { run_tolvaner };
