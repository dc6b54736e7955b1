# Everything a fresh Debian machine needs goes through these targets.
BUILD    ?= build
PORTABLE ?= $(CURDIR)/portable
JOBS     ?= $(shell nproc)
FUZZ_RUNS ?= 20000
ARGS     ?=

.PHONY: all deps build test run fuzz bench guide clean windows windows-test

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@scripts/fuzz-smoke.sh $(FUZZ_RUNS)

run: build
	cmake --install $(BUILD) --prefix $(PORTABLE) > /dev/null
	@scripts/install-desktop-entry.sh $(PORTABLE)
	@scripts/run-portable.sh $(PORTABLE) $(ARGS)

fuzz: deps
	@scripts/fuzz-smoke.sh 0

bench: build
	$(BUILD)/bench/velda-bench

# The players' guide's screenshots (docs/guide/*.png) from the real window on the demo data.
guide: build
	@scripts/guide-screenshots.sh $(BUILD)

# Windows build, cross-compiled here (scripts/windows/); the tests run under Wine.
windows:
	@scripts/windows/build.sh

windows-test: windows
	@scripts/windows/test.sh

clean:
	rm -rf $(BUILD) build-fuzz build-windows dist
