# TOLVANER.EXE and its floppy, the whole-program cases in DOSBox, the launcher and the start-up
need main dos
exe=$ci/dos/TOLVANER.EXE
test "$(head -c 2 "$exe")" = MZ
# Built for size, as the toolchain file asks, and at no other level.
levels=$(grep -h -o -E -- '-O[0-9sz]' "$ci"/dos/{log,report}/CMakeFiles/*.dir/flags.make | sort -u | tr '\n' ' ')
[ "$levels" = "-Os " ] || fail "TOLVANER.EXE is built at $levels, not -Os alone"
say "TOLVANER.EXE: $(stat -c %s "$exe") bytes, built at -Os"
# A case that hangs (a start-up that loops) fails after a minute.
TOLVANER_DOSBOX_TIMEOUT=60 cases "$exe" "$top/dos/run-in-dosbox" | tee "$ci/dos.out"
say "the cases in DOSBox: $(grep -E 'tests passed' "$ci/dos.out")"
bash tests/dos/check-launcher "$exe"
bash tests/dos/check-processor "$exe"
bash tests/dos/check-full-disk "$exe" "$ci/main/tolvaner"
bash tests/dos/check-command-tail "$exe" "$ci/main/tolvaner"
bash tests/dos/check-large-totals "$exe" "$ci/main/tolvaner"
bash tests/dos/check-parent "$exe" "$ci/main/tolvaner"
say "the launcher, the processor check, a full disk, the command tails, large totals, and a parent that fails reads and leaves ESP's upper half set"
# The floppy and the zip hold the same four files; the floppy, mounted as
# drive A:, prints the sample's report and shows the manual.
image=$(echo "$ci"/dos/tolvaner-*-dos.img)
test "$(stat -c %s "$image")" -eq 1474560
MTOOLS_SKIP_CHECK=1 mdir -i "$image" ::
unzip -l "$ci"/dos/tolvaner-*-dos.zip
for file in TOLVANER.EXE TOLVANER.TXT LICENSE.TXT RUN3.EXP; do
	MTOOLS_SKIP_CHECK=1 mdir -b -i "$image" ::/ | holds -x "::/$file"
	unzip -l "$ci"/dos/tolvaner-*-dos.zip | holds " $file\$"
done
floppy_run=$(mktemp -d)
(cd "$floppy_run" && "$top/dos/run-in-dosbox" -a "$image" 'A:\TOLVANER' 'A:\RUN3') |
	cmp - <("$ci/main/tolvaner" examples/run3)
say "A:\\TOLVANER A:\\RUN3 prints the Linux build's report of run3"
(cd "$floppy_run" && "$top/dos/run-in-dosbox" -a "$image" TYPE 'A:\TOLVANER.TXT') >"$floppy_run/manual.txt"
cmp "$floppy_run/manual.txt" "$ci/dos/bundle/TOLVANER.TXT"
# The manual speaks DOS, in code page 437 (the marker's byte), CR LF and
# 80 columns, and nothing of Linux's.
grep -q 'TOLVANER RUN7 > PRN' "$floppy_run/manual.txt"
grep -q 'IF ERRORLEVEL' "$floppy_run/manual.txt"
grep -q 'COPY /B RUN7.PRN PRN' "$floppy_run/manual.txt"
grep -q 'TOLVANER CON' "$floppy_run/manual.txt"
grep -q $'^       TOLVANER LOG\r$' "$floppy_run/manual.txt"
tests/manual/check-manual-text "$floppy_run/manual.txt"
grep -q $'\xa5' "$floppy_run/manual.txt"
test "$(grep -c -v $'\r$' "$floppy_run/manual.txt")" -eq 0
test "$(tr -d '\r' <"$floppy_run/manual.txt" | LC_ALL=C awk 'length > 80' | wc -l)" -eq 0
if grep -n -E 'iconv|pipefail|\<lp\>|paps|SIGPIPE|PowerShell|html|browser' "$floppy_run/manual.txt"; then
	fail "the DOS manual speaks of another system"
fi
test -z "$(ls -A "$floppy_run" | grep -v -x manual.txt)"
rm -rf "$floppy_run"
say "TYPE A:\\TOLVANER.TXT shows the manual, DOS's own"
