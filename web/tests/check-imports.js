// The web build's modules are tied by their imports alone: every import names
// a module that is there, none comes back round to the module it started
// from, and each goes only down the way a log's bytes go, from the page or
// the node runner to the worker's side of things and the module's: a
// folder imports its own modules and those of the folders below it here.
// node tests/check-imports.js prints the modules in the order they may be
// read, each after those it imports.
import fs from 'node:fs';
import path from 'node:path';

const web = path.resolve(import.meta.dirname, '..');
const entries = ['page/page.js', 'worker/worker.js', 'node/run-in-node.js'].map((entry) => path.join(web, entry));
/** @type {Record<string, string[]>} the folders below each folder's, that it may import */
const below = {
	page: ['shared'],
	worker: ['shared', 'module'],
	node: ['module'],
	shared: [],
	module: [],
};
const import_pattern = /^\s*(?:import|export)\s[^'"]*?from\s+'([^']+)'|^\s*import\s+'([^']+)'/gm;

/** @type {Map<string, string[]>} */
const imports = new Map();
/** @type {string[]} */
const faults = [];

/**
 * @param {string} file
 * @param {string} target
 */
function may_import(file, target) {
	const from = path.relative(web, path.dirname(file));
	const to = path.relative(web, path.dirname(target));
	return to === from || (below[from] ?? []).includes(to);
}

/** @param {string} file */
function read_imports(file) {
	if (imports.has(file)) return;
	const text = fs.readFileSync(file, 'utf8');
	/** @type {string[]} */
	const found = [];
	imports.set(file, found);
	for (const match of text.matchAll(import_pattern)) {
		const name = match[1] ?? match[2];
		const target = path.resolve(path.dirname(file), name);
		const shown = path.relative(web, file) + ' imports ' + name;
		// node's own modules are the node runner's to import alone.
		if (name.startsWith('node:') && path.relative(web, path.dirname(file)) === 'node') continue;
		if (!name.startsWith('.')) faults.push(shown + ", which is not one of the web build's modules");
		else if (!fs.existsSync(target)) faults.push(shown + ', which is not there');
		else if (!may_import(file, target)) faults.push(shown + ', which is not below it');
		else {
			found.push(target);
			read_imports(target);
		}
	}
}

for (const entry of entries) read_imports(entry);

/** @type {string[]} */
const order = [];
/** @type {Set<string>} */
const done = new Set();
/**
 * @param {string} file
 * @param {string[]} trail
 */
function visit(file, trail) {
	if (done.has(file)) return;
	const at = trail.indexOf(file);
	if (at !== -1) {
		faults.push('a circle of imports: ' + [...trail.slice(at), file].map((f) => path.relative(web, f)).join(' → '));
		return;
	}
	for (const target of imports.get(file) ?? []) visit(target, [...trail, file]);
	done.add(file);
	order.push(path.relative(web, file));
}
for (const entry of entries) visit(entry, []);

if (faults.length > 0) {
	for (const fault of faults) console.error(fault);
	process.exit(1);
}
console.log(order.join(' '));
