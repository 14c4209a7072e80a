# without GoogleTest: the program builds and runs, and the test command fails, saying what to install
need main
configure no-gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
cmake --build "$ci/no-gtest" -j "$jobs"
"$ci/no-gtest/tolvaner" examples/run3 | cmp - <("$ci/main/tolvaner" examples/run3)
if out=$(ctest --test-dir "$ci/no-gtest" --output-on-failure --no-tests=error 2>&1); then
	echo "$out"
	fail "ctest passed without GoogleTest"
fi
echo "$out"
holds -F 'The tests need GoogleTest: install it (Debian: apt install libgtest-dev)' <<<"$out"
say "the program prints the sample's report; ctest fails and says to install libgtest-dev"
