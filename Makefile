# Thin wrapper over CMake presets. `make run` and `make test` do all the set-up.
.PHONY: all deps run build test build-test bench smoke catalog format clean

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

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
