# the README's run and test commands, as written
# The two commands as the README gives them, in its own build/.
run=$(readme_command '^cmake .*tolvaner examples/run3')
test=$(readme_command "$readme_test")
[ -n "$run" ] && [ -n "$test" ] || fail "the README has lost its run or its test command"
bash -euo pipefail -c "$run" >"$ci/readme-run.out"
holds -F '*** SUMMARY REPORT *** tolvaner.exe' <"$ci/readme-run.out"
say "run: $run"
bash -euo pipefail -c "$test" | tee "$ci/readme-test.out"
say "test: $(grep -E 'tests passed' "$ci/readme-test.out")"
