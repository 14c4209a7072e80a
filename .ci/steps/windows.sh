# the 64- and 32-bit Windows builds and their zips, the whole-program cases under wine
need main windows-x64 windows-x86
for arch in x64 x86; do
	exe=$ci/windows-$arch/tolvaner.exe
	x86_64-w64-mingw32-objdump -f "$exe" | grep -E 'file format'
	if x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name' | grep -v -i -E 'kernel32|msvcrt'; then
		fail "$exe needs a runtime DLL beside it"
	fi
	# Stripped: no symbols and no debugging sections.
	if x86_64-w64-mingw32-objdump -h "$exe" | holds '\.debug' ||
		! x86_64-w64-mingw32-objdump -t "$exe" | holds 'no symbols'; then
		fail "$exe is not stripped"
	fi
	say "windows-$arch/tolvaner.exe: $(stat -c %s "$exe") bytes, stripped, KERNEL32 and msvcrt only"
done
x86_64-w64-mingw32-objdump -f "$ci/windows-x64/tolvaner.exe" | holds 'pei-x86-64'
x86_64-w64-mingw32-objdump -f "$ci/windows-x86/tolvaner.exe" | holds 'pei-i386'
start_wine
for arch in x64 x86; do
	# On a loaded machine wine itself now and then fails to start a program
	# (status 1, no output), as the cross-build check also meets: a case
	# that fails runs once more, and only a failure that comes again counts.
	# The cases that ran again are named.
	cases "$ci/windows-$arch/tolvaner.exe" wine --repeat until-pass:2 | tee "$ci/windows.out"
	say "the cases under wine, $arch: $(grep -E 'tests passed' "$ci/windows.out")"
	while read -r line; do say "ran again under wine, $arch: $line"; done < <(grep -F '***Failed' "$ci/windows.out" || true)
	# The zip, unpacked as a user would, runs the sample as it is.
	zip_file=$ci/windows-$arch/tolvaner-$version-windows-$arch.zip
	unzip -l "$zip_file"
	unzipped=$(mktemp -d)
	unzip -q "$zip_file" -d "$unzipped"
	for file in tolvaner.exe tolvaner.txt LICENSE.txt run3.exp tolvaner.html; do
		test -s "$unzipped/$file"
	done
	(cd "$unzipped" && wine tolvaner.exe run3) | cmp - <("$ci/main/tolvaner" examples/run3)
	# The manual speaks Windows: UTF-8 with a byte-order mark, CR LF, the
	# PowerShell trap and printing with copy /b, nothing of Linux's.
	manual=$unzipped/tolvaner.txt
	test "$(head -c 3 "$manual" | od -An -tx1 | tr -d ' ')" = efbbbf
	grep -q $'^NAME\r$' "$manual"
	test "$(grep -c -v $'\r$' "$manual")" -eq 0
	grep -q 'PowerShell 5.1' "$manual"
	grep -q 'cmd /c "tolvaner run7 > run7.prn"' "$manual"
	grep -q 'copy /b run7.prn' "$manual"
	grep -q 'LASTEXITCODE' "$manual"
	grep -q 'open tolvaner.html' "$manual"
	grep -q 'windows-x86' "$manual"
	grep -q $'^       tolvaner <log>\r$' "$manual"
	tests/manual/check-manual-text "$manual"
	if grep -n -E 'iconv|pipefail|\<lp\>|paps|SIGPIPE' "$manual"; then
		fail "the Windows manual speaks of Linux"
	fi
	rm -rf "$unzipped"
	say "the unzipped $arch bundle prints the sample's report; its manual is Windows's own"
done
