# clang-format
# The C++ sources, the headers, and the standard headers of the builds
# without a C library, which have no extension.
files=$(git ls-files '*.cpp' '*.h' 'freestanding/include/*')
xargs clang-format --dry-run -Werror <<<"$files"
say "$(wc -l <<<"$files") files formatted"
