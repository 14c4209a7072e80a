# The programs that the web page's build takes from the machine, by the
# names each may have: clang++ compiles for wasm32, lld's wasm-ld links,
# LLVM's own ar and ranlib make the libraries, since GNU ar cannot index a
# wasm object's symbols, binaryen's wasm-opt makes the module able to wait
# for a read, and esbuild joins the page's modules. Debian's packages
# clang, lld, llvm, binaryen and esbuild hold them; Debian's binaryen and
# esbuild are the one version each that a release is made with, so that
# it makes the same page.
set(web_ar_names llvm-ar llvm-ar-14)
set(web_ranlib_names llvm-ranlib llvm-ranlib-14)
set(web_optimizer_names wasm-opt)
set(web_bundler_names esbuild)

# Sets missing to what of them this machine lacks, each with the package
# that holds it; empty when the page can be built here.
function(find_web_tools missing)
	find_program(TOLVANER_CLANGXX clang++)
	find_program(TOLVANER_WASM_LD wasm-ld)
	find_program(TOLVANER_LLVM_AR NAMES ${web_ar_names})
	find_program(TOLVANER_LLVM_RANLIB NAMES ${web_ranlib_names})
	find_program(TOLVANER_WASM_OPT NAMES ${web_optimizer_names})
	find_program(TOLVANER_ESBUILD NAMES ${web_bundler_names})
	set(lacking)
	if(NOT TOLVANER_CLANGXX)
		list(APPEND lacking "clang++ (Debian: clang)")
	endif()
	if(NOT TOLVANER_WASM_LD)
		list(APPEND lacking "wasm-ld (Debian: lld)")
	endif()
	if(NOT TOLVANER_LLVM_AR OR NOT TOLVANER_LLVM_RANLIB)
		list(APPEND lacking "llvm-ar and llvm-ranlib (Debian: llvm)")
	endif()
	if(NOT TOLVANER_WASM_OPT)
		list(APPEND lacking "wasm-opt (Debian: binaryen)")
	endif()
	if(NOT TOLVANER_ESBUILD)
		list(APPEND lacking "esbuild (Debian: esbuild)")
	endif()
	set(${missing} "${lacking}" PARENT_SCOPE)
endfunction()
