# make            build build/pakdesk (installs missing Debian packages first)
# make run ARGS=  build and start pakdesk with ARGS
# make test       build and run every test: plain, sanitized, and a bounded fuzz run
JOBS  ?= $(shell nproc)
ARGS  ?=
CMAKE_FLAGS ?=

.PHONY: all setup build run test test-plain test-sanitize test-fuzz clean

all: build

setup:
	@scripts/setup

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: build
	./build/pakdesk $(ARGS)

test: setup test-plain test-sanitize test-fuzz

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAKDESK_SANITIZE=ON -DPAKDESK_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE e2e

test-fuzz: setup
	@if [ -f fuzz/CMakeLists.txt ]; then scripts/fuzz 60; fi

clean:
	rm -rf build build-asan build-fuzz
