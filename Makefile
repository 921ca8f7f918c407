# The quick start: `make demo` and `make test`. Both install what they need on
# a fresh machine, configure and build.
PREFIX ?= /usr/local
PRESET ?= default
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test test-long test-asan test-tsan demo install bench fuzz clean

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

# make fuzz TARGET=name SECONDS=n: runs one libFuzzer target (fuzz/targets/)
# from its checked-in corpus; what it finds goes to build/fuzz/corpus/name.
TARGET ?=
SECONDS ?= 60
fuzz: deps
	@[ -n "$(TARGET)" ] || { echo "usage: make fuzz TARGET=name [SECONDS=n]; targets: $$(ls fuzz/targets | sed 's/\.cpp//' | tr '\n' ' ')"; exit 2; }
	cmake --preset fuzz >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_$(TARGET)
	mkdir -p build/fuzz/corpus/$(TARGET)
	build/fuzz/fuzz/fuzz_$(TARGET) -max_total_time=$(SECONDS) -print_final_stats=1 \
	  build/fuzz/corpus/$(TARGET) fuzz/corpus/$(TARGET)

bench: build
	tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf build
