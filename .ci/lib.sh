# What the steps of .ci/run share: sourced into each step's shell, with
# top (the checkout), ci (build-ci/), jobs and summary set.

# "producer | grep -q" fails under pipefail whenever grep leaves first and
# the producer dies of SIGPIPE; this reads all its input before it looks.
holds() {
	local text
	text=$(cat)
	grep -q "$@" <<<"$text"
}

# say LINE: a line of the step's summary, printed when the step passes.
say() {
	echo "$*"
	echo "$*" >>"$summary"
}

fail() {
	echo "$*"
	exit 1
}

# readme_command PATTERN: the first command of the README's sh blocks
# that matches the extended regular expression PATTERN, as written there.
readme_command() {
	sed -n '/^```sh$/,/^```$/p' README.md | grep -m1 -E "$1"
}
# The README's own command that builds the program and runs its tests.
readme_test='^cmake .*ctest'

# The project's version, as CMakeLists.txt's project() gives it, which
# names the bundles.
version=$(sed -n -E 's/^project\(tolvaner VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt's project() names no version"

# The builds that steps share, each made (or brought up to date) by the
# first step of a run that needs it.
configure() {
	local dir=$ci/$1
	shift
	[ -f "$dir/CMakeCache.txt" ] || cmake -S "$top" -B "$dir" "$@"
}
need() {
	local name
	for name; do
		case $name in
		main)
			configure main -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
			cmake --build "$ci/main" -j "$jobs"
			;;
		windows-x64 | windows-x86 | dos | web)
			configure "$name" --preset "$name" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
			cmake --build "$ci/$name" -j "$jobs" --target all package
			;;
		arm64 | s390x)
			configure "$name" --toolchain "cmake/linux-$name.cmake" -DCMAKE_BUILD_TYPE=Release \
				-DCMAKE_COMPILE_WARNING_AS_ERROR=ON
			cmake --build "$ci/$name" -j "$jobs" --target tolvaner takes_recorder_lines
			;;
		*) fail "no build named $name" ;;
		esac
	done
}

# web/'s npm packages, from its lock file, unless those installed are
# already the lock file's.
npm_packages() {
	command -v npm >/dev/null ||
		fail "the page's checks need node and npm (Debian: apt install nodejs npm; bash .ci/run tools installs them)"
	if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
		(cd web && npm ci --no-audit --no-fund)
	fi
}

# One wine server for all of a step's runs keeps each of them fast. It
# outlives the command that starts it, so it holds none of this script's
# output open. The first run makes the wine prefix and says so on stderr;
# the cases then check that the program itself says nothing. The 32-bit
# .exe runs under wine's 32-bit loader in the same prefix.
start_wine() {
	export WINEDEBUG=-all WINEPREFIX=$ci/wineprefix
	mkdir -p "$WINEPREFIX"
	# A server of this prefix that is already running is used as it is.
	wineserver -p </dev/null >/dev/null 2>&1 || true
	trap 'wineserver -k || true' EXIT
	wine "$ci/windows-x64/tolvaner.exe" </dev/null >/dev/null 2>&1 || true
	wine "$ci/windows-x86/tolvaner.exe" </dev/null >/dev/null 2>&1 || true
}

# cases PROGRAM LAUNCHER [CTEST-OPTION...]: the whole-program cases of the
# case table against another system's build, each its own run of the test
# binary, side by side; the other tests drive the reader and the phases
# inside the Linux test binary.
cases() {
	local program=$1 launcher=$2
	shift 2
	TOLVANER_PROGRAM=$program TOLVANER_LAUNCHER=$launcher \
		ctest --test-dir "$ci/main" -R '^Cases/Report' --no-tests=error -j "$jobs" --output-on-failure "$@"
}
