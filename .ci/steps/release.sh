# every bundle from one command, the same bytes from two builders and from a tree without git
# Two builders clone the commit, so a change not committed would be built
# here and then proved there as the commit without it.
if [ -n "$(git status --porcelain)" ]; then
	git status --short
	fail "the release proves a commit: commit the changes above first"
fi
need web
dist=$ci/release/dist
rm -rf "$ci/release"
cmake --preset release -B "$ci/release"
cmake --build "$ci/release"
(cd "$dist" && ls -l && sha256sum -c SHA256SUMS)
test "$(cd "$dist" && ls | LC_ALL=C sort | tr '\n' ' ')" = \
	"SHA256SUMS tolvaner-$version-dos.img tolvaner-$version-dos.zip tolvaner-$version-windows-x64.zip tolvaner-$version-windows-x86.zip tolvaner-$version.html tolvaner_${version}_$(dpkg --print-architecture).deb "
say "$(ls "$dist" | wc -l) files in dist/, each as SHA256SUMS says"
# The page in the release is the one the web build makes, and the
# Windows zips and the .deb carry it.
cmp "$dist/tolvaner-$version.html" "$ci/web/tolvaner.html"
for file in "$dist"/*windows*.zip; do
	unzip -p "$file" tolvaner.html | cmp - "$ci/web/tolvaner.html"
done
dpkg-deb --fsys-tarfile "$dist"/tolvaner_*.deb | tar -xO ./usr/share/tolvaner/tolvaner.html |
	cmp - "$ci/web/tolvaner.html"
say "the release's page is the web build's, in both Windows zips and the .deb"
# Every file in a bundle is dated by the commit.
commit_day=$(TZ=UTC git log -1 --date=format-local:%Y-%m-%d --format=%cd)
for file in "$dist"/*.zip; do
	test -z "$(unzip -Z -T "$file" | grep '^-' | grep -v " ${commit_day//-/}\.")"
done
test -z "$(TZ=UTC dpkg-deb -c "$dist"/tolvaner_*.deb | grep -v " $commit_day ")"
floppy_entries=$(MTOOLS_SKIP_CHECK=1 mdir -i "$dist"/tolvaner-*-dos.img :: | grep -E '^[A-Z0-9]+ +[A-Z0-9]+ +[0-9]+ ')
test "$(grep -c " $commit_day " <<<"$floppy_entries")" -eq 4
say "every file in the bundles is dated $commit_day, the commit's day"
bash tests/release/check-same-bytes | tee "$ci/release.out"
say "$(tail -n 1 "$ci/release.out")"
# A tree that is not a git checkout makes its release too, dated by the
# day of the first release, 2026-12-20.
exported=$(mktemp -d)
git archive HEAD | tar -x -C "$exported"
(cd "$exported" && cmake --workflow --preset release >/dev/null)
unzip -Z -T "$exported"/build-release/dist/tolvaner-*-dos.zip | holds ' 20261220\.000000 TOLVANER.EXE$'
rm -rf "$exported"
say "a tree without git makes its release, dated 2026-12-20"
