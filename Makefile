# The quick start: `make demo` and `make test`. Both install what they need on
# a fresh machine, configure and build.
PREFIX ?= /usr/local
PRESET ?= default
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test test-long test-asan test-tsan demo install bench clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: CMakePresets.json | deps
	cmake --preset $(PRESET) >/dev/null

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --preset $(PRESET)

test-long: build
	ctest --preset long

test-asan:
	$(MAKE) test PRESET=asan

test-tsan:
	$(MAKE) test PRESET=tsan

demo: build
	$(BUILD)/examples/hello

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf build
