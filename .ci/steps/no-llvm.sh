# without llvm-ar: the README's test command builds and tests the program, and says the page is not built
# A folder of links to every program of the machine's but LLVM's ar and
# ranlib stands in for PATH, and the system's own folders are not
# searched, so that no find reaches them.
bin=$ci/no-llvm-bin
rm -rf "$bin" "$ci/no-llvm"
mkdir -p "$bin"
for program in /usr/local/bin/* /usr/bin/* /bin/*; do
	name=${program##*/}
	case $name in llvm-ar* | llvm-ranlib*) continue ;; esac
	[ -x "$program" ] && [ ! -e "$bin/$name" ] && ln -s "$program" "$bin/$name"
done
# The README's test command, in a folder of its own, where the configure
# skips the system's own folders.
test=$(readme_command "$readme_test") || fail "the README has lost its test command"
dir=$ci/no-llvm
ignored="/usr/local/bin;/usr/bin;/bin;/usr/local/sbin;/usr/sbin;/sbin"
for word in "-B build" "--build build" "--test-dir build"; do
	[[ $test == *"$word "* ]] || fail "the README's test command has no '$word'"
done
test=${test/"-B build "/"-B '$dir' '-DCMAKE_IGNORE_PATH=$ignored' "}
test=${test/"--build build "/"--build '$dir' "}
test=${test/"--test-dir build "/"--test-dir '$dir' "}
out=$(PATH=$bin bash -euo pipefail -c "$test" 2>&1) || { echo "$out"; fail "the README's test command failed without llvm-ar"; }
echo "$out"
holds -F 'The web page is not built here: it needs llvm-ar and llvm-ranlib (Debian: llvm).' <<<"$out"
holds -E '^100% tests passed' <<<"$out"
test ! -e "$ci/no-llvm/page-build"
say "without llvm-ar the suite passes, and the configure says the page needs llvm"
