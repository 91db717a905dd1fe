# Beatlark: `make run` sets up, builds and starts the program;
# `make test` sets up, builds and runs every test headless;
# `make tsan` runs the sound engine's tests under ThreadSanitizer
# (scripts/tsan-audio.sh, in build-tsan);
# `make bench` sets up, builds and reruns every benchmark (docs/benchmarks.md).
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps test-deps bench-deps configure build run test tsan bench clean

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

bench-deps:
	@scripts/install-deps.sh --bench

configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: deps configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/beatlark

test: test-deps configure
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

tsan: test-deps
	@scripts/tsan-audio.sh

bench: bench-deps configure
	@cmake --build $(BUILD) -j $(JOBS)
	scripts/bench-all.sh $(BUILD)

clean:
	rm -rf $(BUILD)
