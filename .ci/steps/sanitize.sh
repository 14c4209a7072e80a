# the test suite under AddressSanitizer and UBSan
configure sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLVANER_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$ci/sanitize" -j "$jobs"
ctest --test-dir "$ci/sanitize" --output-on-failure --no-tests=error -j "$jobs" | tee "$ci/sanitize.out"
say "$(grep -E 'tests passed' "$ci/sanitize.out")"
