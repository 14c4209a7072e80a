// ESLint over the page's modules, the worker's, the module's runtime, the
// node runner and the page's tests: its recommended rules, and those that
// catch what a reader misses here. Every script is an ES module.
import js from '@eslint/js';
import globals from 'globals';

export default [
	{ ignores: ['node_modules/'] },
	js.configs.recommended,
	{
		languageOptions: { sourceType: 'module', ecmaVersion: 2022 },
		rules: {
			'no-shadow': 'error',
			'no-unused-vars': 'error',
			eqeqeq: 'error',
			'prefer-const': 'error',
		},
	},
	// The page's modules and the worker's run in the browser, the module's
	// runtime there and under node, and the tests hand functions to the
	// browser to run in the page: the globals of all three, and
	// TypeScript's checker holds each module to those of where it runs.
	{ languageOptions: { globals: { ...globals.browser, ...globals.worker, ...globals.node } } },
	// A function of the page's or the runtime's is one that a reader holds
	// in mind at once.
	{
		files: ['page/*.js', 'worker/*.js', 'shared/*.js', 'module/*.js', 'node/*.js'],
		rules: { 'max-lines-per-function': ['error', { max: 60 }] },
	},
];
