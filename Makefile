# The everyday commands, over the presets in CMakePresets.json. Each installs the Debian packages
# that it lacks, and builds below build/.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
BENCH_ARGS ?=

BASE_PACKAGES := g++ cmake ninja-build
TEST_PACKAGES := $(BASE_PACKAGES) libgtest-dev libgmock-dev
TEST32_PACKAGES := $(BASE_PACKAGES) g++-multilib googletest qemu-user

LIBRARY_SOURCES = $(shell find src -name '*.cpp')
ALL_SOURCES = $(shell find src tests bench examples -name '*.cpp' -o -name '*.h')

# $(call build,PRESET[,TARGETS[,OPTIONS]])
build = cmake --preset $1 --log-level=WARNING $3 && \
	cmake --build --preset $1 -j $(JOBS) $(if $2,--target $2)
# $(call build_and_test,PRESET)
build_and_test = $(call build,$1) && ctest --preset $1 -j $(JOBS)

.PHONY: help test test32 sanitize interop example package bench fuzz lint format clean
# Goals share build directories, and each of them keeps every core busy.
.NOTPARALLEL:

help: ## List these commands
	@sed -n 's/^\([a-z0-9]*\):.*## /\1\t/p' Makefile | expand -t 10
	@echo 'JOBS=n    Build and test with n jobs; each command uses every core by default'

test: ## Build and run the tests
	@tools/need-packages $(TEST_PACKAGES)
	$(call build_and_test,debug)

test32: ## The same as 32-bit x86
	@tools/need-packages $(TEST32_PACKAGES)
	$(call build_and_test,x86)

sanitize: ## The same under AddressSanitizer and UndefinedBehaviorSanitizer
	@tools/need-packages $(TEST_PACKAGES)
	$(call build_and_test,sanitize)

interop: ## Mirror between a 64-bit and a 32-bit process
	@tools/need-packages $(TEST_PACKAGES) $(TEST32_PACKAGES)
	$(call build,debug,nboattrlog_test)
	$(call build,x86,nboattrlog_test)
	ZELMO_PEER="$(CURDIR)/build/x86/tests/zelmo_peer" ctest --preset debug -R Processes
	ZELMO_PEER="$(CURDIR)/build/debug/tests/zelmo_peer" ctest --preset x86 -R Processes

example: ## Build and run the example
	@tools/need-packages $(TEST_PACKAGES)
	$(call build,debug,mirror)
	build/debug/examples/mirror

package: ## Install into build/package, and try the library from two outside projects
	@tools/need-packages $(BASE_PACKAGES)
	$(call build,release,,-DZELMO_BENCH=OFF)
	rm -rf build/package
	cmake --install build/release --prefix build/package/prefix >/dev/null
	cmake -S tests/package -B build/package/user -G Ninja --log-level=WARNING \
		-DCMAKE_PREFIX_PATH="$(CURDIR)/build/package/prefix"
	cmake --build build/package/user -j $(JOBS)
	ctest --test-dir build/package/user --output-on-failure --no-tests=error
	cmake -S tests/package/parent -B build/package/parent -G Ninja --log-level=WARNING
	cmake --build build/package/parent -j $(JOBS) --target strict_headers

bench: ## Build and run the benchmarks, passing on BENCH_ARGS
	@tools/need-packages $(BASE_PACKAGES) libbenchmark-dev
	$(call build,release,zelmo_bench,-DZELMO_BENCH=ON)
	build/release/bench/zelmo_bench $(BENCH_ARGS)

fuzz: ## Run each fuzzer for FUZZ_SECONDS
	@tools/need-packages $(TEST_PACKAGES) clang libclang-rt-dev llvm
	$(call build,fuzz,link_fuzzer text_fuzzer)
	tests/fuzz/run build/fuzz/tests/fuzz $(FUZZ_SECONDS)

lint: ## Check the formatting, and run clang-tidy on the libraries
	@tools/need-packages $(BASE_PACKAGES) clang clang-format clang-tidy
	@echo clang-format; clang-format --dry-run --Werror $(ALL_SOURCES)
	cmake --preset lint --log-level=WARNING
	@echo clang-tidy; ls -S $(LIBRARY_SOURCES) | xargs -P $(JOBS) -n 1 clang-tidy --quiet -p build/lint

format: ## Format the sources
	@tools/need-packages clang-format
	@clang-format -i $(ALL_SOURCES)

clean: ## Remove everything that was built
	rm -rf build
