# install what the other steps need (Debian's packages; adds the i386 architecture for wine32)
need=()
have() { command -v "$1" >/dev/null; }
have cmake || need+=(cmake)
have g++ || need+=(g++)
have clang++ || need+=(clang)
have clang-format || need+=(clang-format)
have clang-tidy || need+=(clang-tidy)
have groff || need+=(groff-base)
have dpkg-deb || need+=(dpkg)
have lintian || need+=(lintian)
have gzip || need+=(gzip)
have paps || need+=(paps)
have ps2pdf || need+=(ghostscript)
have pdftoppm || need+=(poppler-utils)
have mformat || need+=(mtools)
have unzip || need+=(unzip)
have zip || need+=(zip)
have perl || need+=(perl)
have iconv || need+=(libc-bin)
have dosbox || need+=(dosbox)
have ld || need+=(binutils)
have wasm-ld || need+=(lld)
have llvm-ar || need+=(llvm)
have wasm-opt || need+=(binaryen)
have esbuild || need+=(esbuild)
have node || need+=(nodejs)
have npm || need+=(npm)
have chromium || need+=(chromium)
have firefox-esr || need+=(firefox-esr)
have WebKitWebDriver || need+=(webkit2gtk-driver)
have xvfb-run || need+=(xvfb xauth)
# The page's print in WebKit goes through WebKitGTK's own print
# operation, from Debian's python3 (not another python on the PATH).
/usr/bin/python3 -c 'import gi; gi.require_version("WebKit2", "4.1")' 2>/dev/null ||
	need+=(python3-gi gir1.2-webkit2-4.1 gir1.2-gtk-3.0)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
have aarch64-linux-gnu-g++ || need+=(g++-aarch64-linux-gnu)
have s390x-linux-gnu-g++ || need+=(g++-s390x-linux-gnu)
have qemu-aarch64-static && have qemu-s390x-static || need+=(qemu-user-static)
have wine || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
# The 32-bit .exe runs under 32-bit wine, from Debian's i386
# architecture, which is added to dpkg's for it.
if [ ! -x /usr/lib/wine/wine ]; then
	need+=(wine32:i386)
	dpkg --print-foreign-architectures | holds -x i386 || dpkg --add-architecture i386
fi
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
	need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
	say "installing ${need[*]}"
	apt-get update
	DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
else
	say "every tool is here"
fi
