# Letterkiln: `make demo` and `make test` each do the whole set-up on a fresh Debian machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build demo test bench fuzz test-sanitize clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@mkdir -p out
	$(BUILD)/letterkiln resources/defaultFont.LetterkilnProject out/defaultFont -v
	@ls -l out

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-sanitize: deps
	@$(MAKE) --no-print-directory test BUILD=build-sanitize CMAKE_FLAGS="-DLETTERKILN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLETTERKILN_BENCH=ON -DLETTERKILN_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DLETTERKILN_FUZZ=ON -DLETTERKILN_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf build build-* out
