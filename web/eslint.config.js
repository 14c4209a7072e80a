// ESLint over the page's scripts, the worker's, the node runner and the
// page's tests: its recommended rules, and those that catch what a reader
// misses here.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

// The scripts that run in the browser share one global scope with the
// others of their page or worker, in the order the page joins them.
const worker = ['runtime.js', 'page/report.js', 'page/reading.js', 'page/save-stream.js', 'page/worker.js'];
const page = ['page/messages.js', 'page/page.js', 'page/save.js'];

module.exports = [
	{ ignores: ['node_modules/'] },
	js.configs.recommended,
	{
		rules: {
			'no-shadow': 'error',
			'no-unused-vars': 'error',
			eqeqeq: 'error',
			'prefer-const': 'error',
		},
	},
	{ files: worker, languageOptions: { sourceType: 'script', globals: globals.worker } },
	{ files: page, languageOptions: { sourceType: 'script', globals: globals.browser } },
	// The tests also hand functions to the browser to run in the page.
	{
		files: ['*.js', 'tests/**/*.js'],
		ignores: [...worker, ...page],
		languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
	},
];
