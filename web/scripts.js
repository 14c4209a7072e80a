// Loads scripts written for a browser's global scope, the worker's and
// the page's, into a context of their own under node, one after the
// other as a browser runs them, and gives what they declared by name.
'use strict';
const fs = require('node:fs');
const vm = require('node:vm');

/**
 * The bindings named names that the scripts files declare, run in a
 * context whose globals are globals and the language's own.
 * @param {string[]} files
 * @param {string[]} names
 * @param {object} [globals]
 * @returns {Record<string, any>}
 */
function load_scripts(files, names, globals = {}) {
	const context = vm.createContext({ ...globals });
	for (const file of files) vm.runInContext(fs.readFileSync(file, 'utf8'), context, { filename: file });
	return vm.runInContext(`({ ${names.join(', ')} })`, context);
}

module.exports = { load_scripts };
