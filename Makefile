# make              build build/pakdesk and build/pakrun (installs missing Debian packages first)
# make run ARGS=    build, then start pakdesk with ARGS in a scratch folder (build/run)
# make test         check the format, then build and run every test: plain (with the
#                   benchmarks built), the address
#                   and undefined-behaviour sanitizers, ThreadSanitizer on the runtime and the
#                   operations, and a bounded fuzz run
# make lint         clang-tidy over src/ (.clang-tidy): a few minutes, so not in make test
# make format       format the sources (.clang-format); make format-check only checks
JOBS  ?= $(shell nproc)
ARGS  ?=
CMAKE_FLAGS ?=
RUNDIR ?= $(CURDIR)/build/run

.PHONY: all setup configure build run test test-plain test-sanitize test-tsan test-fuzz \
        lint format format-check clean

all: build

setup:
	@scripts/setup

configure: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# The programs only, whatever else build/ is configured to hold.
build: configure
	cmake --build build -j $(JOBS) --target pakdesk pakrun

# In a folder of its own, so that what a session writes stays out of the checkout.
run: build
	mkdir -p $(RUNDIR)
	cd $(RUNDIR) && $(CURDIR)/build/pakdesk $(ARGS)

# The sources' format is checked first: it is the quickest test of all.
test: setup format-check test-plain test-sanitize test-tsan test-fuzz

test-plain: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKDESK_TESTS=ON \
	  -DPAKDESK_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAKDESK_SANITIZE=ON \
	  -DPAKDESK_TESTS=ON -DPAKDESK_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE e2e

# The tests of the code that runs threads: the runtime's pool and write-behind,
# and the operations that use them.
test-tsan: setup
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKDESK_TSAN=ON \
	  -DPAKDESK_TESTS=ON -DPAKDESK_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target runtime_tests ops_tests
	TSAN_OPTIONS=halt_on_error=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L '^(runtime|ops)$$'

test-fuzz: setup
	@if [ -f fuzz/CMakeLists.txt ]; then scripts/fuzz 60; fi

lint: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKDESK_TESTS=ON $(CMAKE_FLAGS)
	scripts/lint build

format:
	scripts/format

format-check:
	scripts/format --check

clean:
	rm -rf build build-asan build-tsan build-fuzz
