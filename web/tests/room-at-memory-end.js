// node tests/room-at-memory-end.js MODULE.wasm: the length of a log name
// whose room fills the module's memory to its last byte, so that the
// name's zero byte after it must grow the memory. It asks a fresh
// instance of the module, as each run has, where the room would start.
import fs from 'node:fs';

const module = new WebAssembly.Module(fs.readFileSync(process.argv[2]));
/** @type {Record<string, Record<string, () => number>>} */
const imports = {};
for (const { module: from, name } of WebAssembly.Module.imports(module)) (imports[from] ??= {})[name] = () => 0;
const exports = /** @type {{ memory: WebAssembly.Memory, argument_room(size: number): number }} */ (
	/** @type {unknown} */ (new WebAssembly.Instance(module, imports).exports)
);
const start = exports.argument_room(0);
console.log(exports.memory.buffer.byteLength - start);
