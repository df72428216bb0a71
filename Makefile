# Thin wrapper over CMake presets. `make run` and `make test` do all the set-up.
.PHONY: all deps run build test build-test bench smoke catalog fuzz fuzz-run format clean

JOBS ?= $(shell nproc)
ARGS ?=

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/main/cobbleton $(ARGS)

build-test: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: build-test
	@ctest --preset debug -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b $(ARGS) || exit 1; done

# A short run of the release player: what CI does after the tests.
smoke: build
	./build/release/src/main/cobbleton --fixed-step --seconds 5

# Recomputes the sizes and hashes in assets/catalog.json after content files changed.
catalog: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target content_catalog

# Fuzz targets (fuzz/): g++ with the sanitizers and coverage callbacks, driven by clang's libFuzzer.
# Not part of `make test` or CI. `make fuzz-run SECONDS=300 TARGETS="fuzz_catalog fuzz_uri"` runs
# each target (all by default) for that long; findings are kept under build/fuzz/runs/.
SECONDS ?= 60
TARGETS ?=

fuzz:
	@bash tools/install-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets

fuzz-run: fuzz
	@bash fuzz/run.sh $(SECONDS) $(TARGETS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
