# the manual page: no groff warnings, no doubled words, the PDF recipe over all of code page 437
need main
warnings=$(groff -man -t -ww -z docs/tolvaner.1 2>&1)
[ -z "$warnings" ] || fail "$warnings"
# The page as man shows it holds no word twice in a row.
groff -man -t -Tutf8 -P-cbou docs/tolvaner.1 >"$ci/tolvaner.txt"
tests/manual/check-manual-text -w "$ci/tolvaner.txt"
say "no groff warnings, no doubled words"
# The built page is dated by the day of the commit it was made from.
day=$(TZ=UTC0 git log -1 --format=%cd --date=format-local:%Y-%m-%d)
grep -x -F ".TH TOLVANER 1 $day \"tolvaner $(sed -n 's/^project(tolvaner VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)\" \"User Commands\"" \
	"$ci/main/man/tolvaner.1" || fail "the built manual page is not dated $day: $(grep '^\.TH' "$ci/main/man/tolvaner.1")"
say "the built manual page is dated $day, the day of the last commit"
# The header texts of these logs hold every printable byte, 0x20 to
# 0xFE, at most 77 to a header.
pdf_dir=$ci/manual-pdf
rm -rf "$pdf_dir"
mkdir "$pdf_dir"
cp examples/run3.exp "$pdf_dir/"
for first in 32 109 186; do
	perl -e '$last = $ARGV[0] + 76; $last = 254 if $last > 254; print "H ", map(chr, $ARGV[0] .. $last), "\r\n"' \
		"$first" >"$pdf_dir/h$first.exp"
	tail -n +2 examples/run3.exp >>"$pdf_dir/h$first.exp"
done
for log in "$pdf_dir"/*.exp; do
	"$ci/main/tolvaner" "$log" | tail -c +3 | iconv -f CP437 -t UTF-8 |
		tr -d '\r' | paps --font='Monospace 7' | ps2pdf - "${log%.exp}.pdf"
	pdfinfo "${log%.exp}.pdf" | holds '^Pages: *1$'
	# A page with text on it has more than a few dark pixels.
	ink=$(pdftoppm -r 60 -gray "${log%.exp}.pdf" | tail -c +20 | LC_ALL=C tr -d '\200-\377' | wc -c)
	[ "$ink" -gt 100 ] || fail "$log: the page is blank"
	say "the PDF recipe on $(basename "$log"): one page, $ink dark pixels at 60 dpi"
done
