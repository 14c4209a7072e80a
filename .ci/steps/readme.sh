# the README's run and test commands, as written
# The two commands as the README gives them, in its own build/.
run=$(readme_command '^cmake .*tolvaner examples/run3')
test=$(readme_command "$readme_test")
[ -n "$run" ] && [ -n "$test" ] || fail "the README has lost its run or its test command"
bash -euo pipefail -c "$run" >"$ci/readme-run.out"
holds -F '*** SUMMARY REPORT *** tolvaner.exe' <"$ci/readme-run.out"
say "run: $run"
bash -euo pipefail -c "$test" | tee "$ci/readme-test.out"
say "test: $(grep -E 'tests passed' "$ci/readme-test.out")"
# The pipelines that show a report, as the README says to try them after
# its build: its program for the installed tolvaner and its sample for a
# log of one's own. A printer's queue is not to be had here; the page
# layout runs where paps and ghostscript are installed.
shown=$ci/readme-shown
rm -rf "$shown"
mkdir "$shown"
sed -n '/^## Looking at a report/,/^## The web page/p' README.md | sed -n '/^```sh$/,/^```$/p' |
	grep -v -E '^(```|set -o pipefail)' | sed -e ':joined' -e '/|$/{N;s/\n\t*/ /;b joined' -e '}' >"$shown/commands"
[ "$(wc -l <"$shown/commands")" -ge 3 ] || fail "the README's pipelines that show a report are gone"
stand_in="$top/build/tolvaner $top/examples/run3"
while read -r command; do
	case $command in
	*paps*)
		if ! command -v paps >/dev/null || ! command -v ps2pdf >/dev/null; then
			say "not run, for want of paps and ghostscript: $command"
			continue
		fi
		;;
	*' && lp '*) command=${command%% && lp *} ;;
	esac
	(cd "$shown" && bash -euo pipefail -c "${command//tolvaner run7/$stand_in}") >"$shown/out" ||
		fail "the README's pipeline failed: $command"
	case $command in
	*iconv*paps*) test -s "$shown/run7.pdf" ;;
	*iconv*) holds -F '*** SUMMARY REPORT *** tolvaner.exe' <"$shown/out" ;;
	*) cmp -s "$shown/run7.prn" <("$top/build/tolvaner" "$top/examples/run3") ;;
	esac || fail "the README's pipeline did not show the sample's report: $command"
	say "as the README shows it: $command"
done <"$shown/commands"
