# the module and tolvaner.html, from the disk, in Debian's chromium, firefox-esr and WebKitGTK
need main web
web=$ci/web
say "tolvaner.wasm: $(stat -c %s "$web/tolvaner.wasm") bytes; tolvaner.html: $(stat -c %s "$web/tolvaner.html") bytes"
# One file, which names no other place to load anything from.
if grep -n -o -E '(https?|ftp|wss?)://[^ "]*|<(link|img|iframe)[ >]|src=' "$web/tolvaner.html"; then
	fail "the page refers to something outside itself"
fi
# The node runner as a command-line user meets it.
bash web/tests/check-node-runner "$web" "$ci/main" | tee "$ci/node-runner.out"
while read -r line; do say "node runner: $line"; done <"$ci/node-runner.out"
npm_packages
bash web/tests/run-page-tests "$web" "$ci/main" | tee "$ci/web.out"
while read -r line; do say "$line"; done < <(grep -E '^(✔ |[a-z]+(, [A-Za-z0-9]+)?: [0-9]+ (logs|sheets))' "$ci/web.out")
# Every manual of a bundle that carries the page says how to use it.
groff -man -t -Tutf8 -P-cbou docs/tolvaner.1 | holds 'tolvaner.html'
