# clang-format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
say "$(git ls-files '*.cpp' '*.h' | wc -l) files formatted"
