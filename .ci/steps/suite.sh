# the build with warnings as errors, the test suite, and its binary once as a whole
need main
ctest --test-dir "$ci/main" --output-on-failure --no-tests=error -j "$jobs" | tee "$ci/suite.out"
say "$(grep -E 'tests passed' "$ci/suite.out")"
# State that one test leaves for the next shows only in one process.
"$ci/main/tests/tolvaner_tests" | tee "$ci/suite.out"
say "tolvaner_tests as a whole: $(grep -E '^\[  PASSED  \]' "$ci/suite.out")"
