# clang-tidy, for Linux and for Windows
# clang-tidy counts the warnings it found in the system's headers and
# suppressed; only what it finds in the project's code is printed.
tidy() {
	local out status=0
	out=$(clang-tidy "$@" 2>&1) || status=$?
	grep -v -E '^[0-9]+ warnings? generated\.$' <<<"$out" | grep -v '^$' || true
	return "$status"
}
configure tidy -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF
tidy -p "$ci/tidy" --quiet log/*.cpp $(ls report/*.cpp | grep -v windows_main) bench/*.cpp
# The Windows entry point, against mingw-w64's headers: clang takes its
# C headers for that target, and mingw-w64 g++'s own C++ headers are
# named.
configure tidy-windows --toolchain cmake/windows-x64.cmake -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF
tidy_windows=(--extra-arg=--target=x86_64-w64-mingw32)
for folder in $(x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 |
	grep -E '^ /.*/include/c\+\+(/x86_64-w64-mingw32)?$'); do
	tidy_windows+=("--extra-arg=-isystem$folder")
done
tidy -p "$ci/tidy-windows" --quiet "${tidy_windows[@]}" report/windows_main.cpp
say "tidy clean, Linux and Windows"
