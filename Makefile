# QUILLOX: `make run` builds and starts the standalone instrument, `make test` builds and runs every test.

BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc)
STANDALONE := $(BUILD_DIR)/QUILLOX_artefacts/$(BUILD_TYPE)/Standalone/QUILLOX
VST3_BUNDLE := $(BUILD_DIR)/QUILLOX_artefacts/$(BUILD_TYPE)/VST3/QUILLOX.vst3

# Lets ccache share objects between checkouts in different folders.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps configure build run test test-daw test-sanitizers test-asan test-tsan fuzz clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(STANDALONE)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The built VST3 in a real DAW: Debian's Ardour, headless through its Lua session tool (tests/daw/).
test-daw: configure
	@scripts/install-deps.sh --daw
	cmake --build $(BUILD_DIR) -j $(JOBS) --target QUILLOX_VST3
	tests/daw/run-ardour-check.sh $(VST3_BUNDLE)

# The test programs again under AddressSanitizer with UndefinedBehaviorSanitizer, and the
# concurrency tests under ThreadSanitizer, each in a build folder of its own.
SANITIZER_CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

test-sanitizers: test-asan test-tsan

test-asan: deps
	cmake -S . -B build-asan $(SANITIZER_CONFIG) -DQUILLOX_SANITIZE=address,undefined
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	cmake -S . -B build-tsan $(SANITIZER_CONFIG) -DQUILLOX_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS) --target tests_concurrency
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	    ctest --output-on-failure -j $(JOBS) -L concurrency

# libFuzzer targets (clang), each run for FUZZ_SECONDS from the committed corpus. A crash leaves
# its input in build-fuzz/tests/fuzz/; commit it under tests/fuzz/regressions/<target>/.
FUZZ_SECONDS ?= 20

fuzz: deps
	CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz $(SANITIZER_CONFIG) \
	    -DQUILLOX_SANITIZE=fuzzer-no-link,address,undefined -DQUILLOX_FUZZ=ON -DQUILLOX_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	cd build-fuzz && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -L fuzz

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz
