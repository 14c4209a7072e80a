# clang-tidy, over every folder of C++, each in a build that compiles it, with that build's flags
# tidy BUILD [OPTION...] -- FILE...: clang-tidy on each file with BUILD's
# flags, as many side by side as there are jobs. clang-tidy counts the
# warnings it found in the system's headers and suppressed; only what it
# finds in the project's code is printed.
tidy() {
	local build=$1 options=() out status=0
	shift
	while [ "$1" != -- ]; do
		options+=("$1")
		shift
	done
	shift
	out=$(printf '%s\n' "$@" | xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet "${options[@]}" 2>&1) ||
		status=$?
	grep -v -E '^[0-9]+ warnings? generated\.$' <<<"$out" | grep -v '^$' || true
	return "$status"
}
# Linux, compiled by clang, whose flags are then the ones clang-tidy
# reads: the program, the bench, the tests and the fuzz target.
configure tidy -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTOLVANER_FUZZ=ON \
	-DTOLVANER_WITH_PAGE=OFF
tidy "$ci/tidy" -- log/*.cpp $(ls report/*.cpp | grep -v windows_main) bench/*.cpp \
	tests/*.cpp tests/*/*.cpp
# DOS and the page, in their own builds: freestanding/ under each, dos/
# and web/ under their own. clang-tidy 14 takes every extern variable of a
# header for one that may be dynamically initialized where the target is
# wasm32, though no initializer is there: the Linux run holds that check.
configure tidy-dos --preset dos -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
tidy "$ci/tidy-dos" -- freestanding/*.cpp dos/*.cpp
configure tidy-web --preset web -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
tidy "$ci/tidy-web" --checks=-bugprone-dynamic-static-initializers -- freestanding/*.cpp web/module/*.cpp
# The Windows entry point, against mingw-w64's headers: clang takes its
# C headers for that target, and mingw-w64 g++'s own C++ headers are
# named.
configure tidy-windows --toolchain cmake/windows-x64.cmake -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF
tidy_windows=(--extra-arg=--target=x86_64-w64-mingw32)
for folder in $(x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 |
	grep -E '^ /.*/include/c\+\+(/x86_64-w64-mingw32)?$'); do
	tidy_windows+=("--extra-arg=-isystem$folder")
done
tidy "$ci/tidy-windows" "${tidy_windows[@]}" -- report/windows_main.cpp
say "tidy clean: Linux with the tests and the fuzz target, DOS, the page and Windows"
