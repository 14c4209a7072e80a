# every build held to the Linux one on 2,000 generated logs
need main windows-x64 windows-x86 dos web arm64 s390x
start_wine
bash tests/cross/check-builds -n 2000 -b "$ci/main" -w "$ci/windows-x64/tolvaner.exe" \
	-w "$ci/windows-x86/tolvaner.exe" -q "qemu-aarch64-static:$ci/arm64/tolvaner" \
	-q "qemu-s390x-static:$ci/s390x/tolvaner" -d "$ci/dos/TOLVANER.EXE" -m "$ci/web/tolvaner.wasm" |
	tee "$ci/cross.out"
while read -r line; do say "$line"; done < <(grep -E '^seed |logs agree with Linux$|: [1-9][0-9]* logs differed' "$ci/cross.out")
