# install, the .deb, its hardening, lintian --pedantic -I, and a tree of another version whose .deb names that version
need main
stage=$ci/main/stage
rm -rf "$stage" "$ci"/main/*.deb
cmake --install "$ci/main" --prefix "$stage/usr"
test -x "$stage/usr/bin/tolvaner"
test -f "$stage/usr/share/man/man1/tolvaner.1.gz"
cmake --build "$ci/main" --target package
# The package target makes the .deb and nothing else.
test "$(ls "$ci"/main/tolvaner_* "$ci"/main/tolvaner-* 2>/dev/null)" = "$(ls "$ci"/main/tolvaner_*.deb)"
deb=$(ls "$ci"/main/tolvaner_*.deb)
contents=$(dpkg-deb -c "$deb")
echo "$contents"
for file in usr/bin/tolvaner usr/share/man/man1/tolvaner.1.gz usr/share/doc/tolvaner/copyright \
	usr/share/doc/tolvaner/changelog.gz usr/share/doc/tolvaner/examples/run3.exp \
	usr/share/tolvaner/tolvaner.html usr/share/lintian/overrides/tolvaner; do
	holds " ./$file\$" <<<"$contents"
done
dpkg-deb -f "$deb" Depends | holds 'libc6 (>='
# Built as Debian builds its packages: hardened, bound at once, no
# .comment.
readelf -d "$ci/main/tolvaner" | holds 'BIND_NOW'
readelf -l "$ci/main/tolvaner" | holds 'GNU_RELRO'
if readelf -S "$ci/main/tolvaner" | holds '\.comment'; then
	fail "the program keeps its .comment section"
fi
say "$(basename "$deb"): $(wc -l <<<"$contents") members, hardened, bound at once, no .comment"
# The maintainer's address is the packager's to set; its placeholder, in
# the control file and the changelog, is the one complaint allowed, at
# every level of lintian's checks.
lintian_out=$(lintian --pedantic -I --fail-on none "$deb" 2>/dev/null || true)
echo "$lintian_out"
if grep -v -E '^[EW]: tolvaner: bogus-mail-host(-in-debian-changelog)? .*tolvaner@localhost' <<<"$lintian_out" |
	holds '^[EWIPX]:'; then
	fail "lintian has complaints beyond the placeholder address"
fi
say "lintian --pedantic -I: nothing but the placeholder address"
# Every name and date of the package comes from the project's version and
# the source date: a copy of the tree that says another version, dated by
# SOURCE_DATE_EPOCH, makes a package that names that version throughout.
other=$ci/other-version
rm -rf "$other"
mkdir -p "$other/src"
git ls-files -z | xargs -0 cp --parents -t "$other/src"
sed -i -E 's/^(project\(tolvaner VERSION )[0-9.]+ /\19.8.7 /' "$other/src/CMakeLists.txt"
grep -q -F 'project(tolvaner VERSION 9.8.7 ' "$other/src/CMakeLists.txt"
SOURCE_DATE_EPOCH=1800000000 cmake -S "$other/src" -B "$other/build" -DBUILD_TESTING=OFF -DTOLVANER_WITH_PAGE=OFF
cmake --build "$other/build" -j "$jobs" --target package
other_deb=$other/build/tolvaner_9.8.7_$(dpkg --print-architecture).deb
test "$(dpkg-deb -f "$other_deb" Version)" = 9.8.7
unpacked=$other/unpacked
dpkg-deb -x "$other_deb" "$unpacked"
changelog=$(gzip -dc "$unpacked/usr/share/doc/tolvaner/changelog.gz")
test "$(head -n 1 <<<"$changelog")" = 'tolvaner (9.8.7) unstable; urgency=medium'
holds -F "  $(TZ=UTC date -R -d @1800000000)" <<<"$(tail -n 1 <<<"$changelog")"
gzip -dc "$unpacked/usr/share/man/man1/tolvaner.1.gz" | holds -F '.TH TOLVANER 1 2027-01-15 "tolvaner 9.8.7" '
rm -rf "$other"
say "a tree that says version 9.8.7 makes $(basename "$other_deb"), its changelog and manual 9.8.7, dated as the source"
