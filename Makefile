# The quick start: `make demo` and `make test`. Both install what they need on
# a fresh machine, configure and build.
PREFIX ?= /usr/local
PRESET ?= default
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test test-long test-asan test-tsan demo install bench fuzz clean

all: build

deps:
	@tools/install-deps.sh test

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

# The demo and the installed library need only a compiler, CMake and (for
# the demo) Ninja: they are built apart from the tests, with nothing else
# configured.
demo:
	@tools/install-deps.sh build
	cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORX_BUILD_TESTS=OFF -DVORX_BUILD_BENCHMARKS=OFF >/dev/null
	cmake --build build/demo -j $(JOBS) --target hello
	build/demo/examples/hello

install:
	cmake -S . -B build/install -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DVORX_BUILD_TESTS=OFF -DVORX_BUILD_BENCHMARKS=OFF -DVORX_BUILD_EXAMPLES=OFF >/dev/null
	cmake --build build/install -j $(JOBS) --target vorx
	cmake --install build/install

# make fuzz TARGET=name SECONDS=n: runs one libFuzzer target (fuzz/targets/)
# from its checked-in corpus; what it finds goes to build/fuzz/corpus/name.
TARGET ?=
SECONDS ?= 60
fuzz:
	@tools/install-deps.sh fuzz
	@[ -n "$(TARGET)" ] || { echo "usage: make fuzz TARGET=name [SECONDS=n]; targets: $$(ls fuzz/targets | sed 's/\.cpp//' | tr '\n' ' ')"; exit 2; }
	cmake --preset fuzz >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_$(TARGET)
	mkdir -p build/fuzz/corpus/$(TARGET)
	build/fuzz/fuzz/fuzz_$(TARGET) -max_total_time=$(SECONDS) -print_final_stats=1 \
	  build/fuzz/corpus/$(TARGET) fuzz/corpus/$(TARGET)

bench:
	@tools/install-deps.sh bench
	cmake --preset $(PRESET) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf build
