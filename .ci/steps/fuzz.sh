# fuzzing, 60 s, seeded from the test cases
need main
configure fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	-DTOLVANER_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$ci/fuzz" -j "$jobs" --target fuzz_report
corpus=$ci/fuzz/corpus
rm -rf "$corpus"
mkdir "$corpus"
TOLVANER_SEED_DIR=$corpus "$ci/main/tests/tolvaner_tests" --gtest_filter='Cases/Report.*' >/dev/null
cp examples/*.exp "$corpus"/
"$ci/fuzz/tests/fuzz/fuzz_report" -max_total_time=60 -max_len=8192 -print_final_stats=1 \
	-artifact_prefix="$ci/fuzz/" "$corpus" 2>&1 | tee "$ci/fuzz.out"
say "$(grep -E '^stat::number_of_executed_units' "$ci/fuzz.out") in 60 s, no fault"
