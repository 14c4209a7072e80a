# the page's JavaScript: ESLint, Prettier, TypeScript's checker and the modules' imports, and its logic, each report's life and the pipe into a chosen file under node, without a browser
npm_packages
cd web
npx eslint --max-warnings 0 .
npx prettier --check '**/*.js'
for config in worker page node; do
	npx tsc -p "tsconfig.$config.json"
done
say "ESLint, Prettier and strict tsc --checkJs (worker, page, node) find nothing in $(git ls-files '*.js' | wc -l) scripts"
# The page's modules are tied by their imports alone, with no circle.
say "the modules in the order each may be read after those it imports: $(node tests/check-imports.js)"
node --test --test-reporter=spec tests/logic.test.js tests/life.test.js tests/life-sequences.test.js tests/pipe.test.js | tee "$ci/js.out"
say "the page's logic and each report's life under node: $(grep -E '^ℹ pass' "$ci/js.out" | awk '{ print $3 }') tests passed"
