# make run   installs what building and running need, builds the program alone and starts it
# make test  also installs the test tools, builds the tests and benchmarks and runs the suite
#            headless (make build-tests, then make run-tests)
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
# CMakeLists.txt compiles through ccache when it is installed (make test installs it, except in
# CI, where each clone is built once). A miss in ccache's depend mode costs no second pass of
# the preprocessor.
export CCACHE_DEPEND ?= 1

.PHONY: all deps test-deps configure configure-tests build run test build-tests run-tests \
        test-asan build-tests-asan run-tests-asan bench clean format check-format lint install \
        package screenshots

all: build

deps:
	@scripts/install-deps

# The test tools and data too (GoogleTest, Google Benchmark, Xvfb, ...).
test-deps:
	@scripts/install-deps --test

# A build folder that make run sets up holds the program alone, so it needs none of the test
# tools; make test adds the tests and benchmarks to it.
PROGRAM_ONLY := $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DTAGWRIGHT_TESTS=OFF -DTAGWRIGHT_BENCH=OFF)

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DTAGWRIGHT_WERROR=$(WERROR) $(PROGRAM_ONLY) >/dev/null

# The program and the helper it runs.
build: configure
	@cmake --build $(BUILD_DIR) --target tagwright -j $(JOBS)

run: build
	$(BUILD_DIR)/tagwright

# CI builds each clone once and reads no debug information: it builds without it, which takes
# a third less time.
CI_BUILD_FLAGS := $(if $(CI),-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG")

configure-tests: test-deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CI_BUILD_FLAGS) \
	    -DTAGWRIGHT_WERROR=$(WERROR) -DTAGWRIGHT_TESTS=ON -DTAGWRIGHT_BENCH=ON >/dev/null

# make test is make build-tests and then make run-tests, which runs the suite on what is built;
# CI runs them apart (.ci/run).
SUITE = cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen \
	    ctest --output-on-failure -j $(JOBS) --timeout 300

test: build-tests
	$(SUITE)

build-tests: configure-tests
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)

run-tests:
	$(SUITE)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, with leak
# detection: tests/lsan.supp names only leaks inside other libraries (fontconfig, Qt's own
# objects that live until exit), never our code. make test-asan is make build-tests-asan and
# then make run-tests-asan.
ASAN_DIR ?= build-asan
SAN_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer
# Instrumented, GCC sees maybe-uninitialized values inside the standard library's own templates
# (std::regex, std::function); the ordinary build keeps that warning. Line tables (-g1) are all
# the reports read, and the program's code is optimized a little (-O1) so that the suite runs
# at a useful speed; the test code is instrumented too but not optimized (-O0), which halves
# the time GCC spends on it.
SAN_CXX_FLAGS := -O1 $(SAN_FLAGS) -Wno-maybe-uninitialized
# The suite of the ordinary build covers installing and packing, make run's build and the
# stacking under a real window manager (an X server and openbox, whose own allocations are not
# ours to check); instrumenting them adds nothing, so the sanitizer run leaves them out.
# The clipboard test measures the editor's peak memory, which the sanitizer's shadow memory and
# its quarantine of freed blocks make meaningless.
NOT_SANITIZED := Packaging.InstallValidateAndPack Build.MakeRunBuildsTheProgramAlone \
                 BoxesOverDialogs.UnderARealWindowManager \
                 ClipboardHistory.AnotherProgramsHugeCopyCostsNoMoreThanTheBound
space := $(subst ,, )
SANITIZED_SUITE = cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS) --timeout 600 \
	    -E '^($(subst $(space),|,$(subst .,\.,$(NOT_SANITIZED))))$$'

test-asan: build-tests-asan
	$(SANITIZED_SUITE)

build-tests-asan: test-deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAGWRIGHT_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$(SAN_CXX_FLAGS)" -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	    -DTAGWRIGHT_TEST_CODE_OPTIONS=-O0 -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)" \
	    -DTAGWRIGHT_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

run-tests-asan:
	$(SANITIZED_SUITE)

bench: configure-tests
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The checks CI runs beside the tests: the formatting of every C++ file, and clang-tidy over
# the program's sources (after make test, which makes the compile commands and .ui headers).
check-format: test-deps
	@scripts/check-format

lint: test-deps
	@scripts/check-tidy $(BUILD_DIR)

# make install [DESTDIR=...] [CMAKE_INSTALL_PREFIX=/usr/local]: the program, its desktop
# entry, icon and AppStream file. make package: the same as a .deb in $(BUILD_DIR).
CMAKE_INSTALL_PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(CMAKE_INSTALL_PREFIX)"

package: build
	@scripts/install-deps --package
	cd $(BUILD_DIR) && cpack -G DEB

# Photographs every window on a private Xvfb into docs/screenshots/.
screenshots: test-deps build
	scripts/screenshots.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

# make fuzz [FUZZ_SECONDS=600]: libFuzzer targets for the picture decoders, built with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer) in $(FUZZ_DIR), each run in turn.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
.PHONY: fuzz
fuzz: deps
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)
