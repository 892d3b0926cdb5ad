# Letterkiln: `make demo` and `make test` each do the whole set-up on a fresh Debian machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build demo run screenshot test bench fuzz test-sanitize package package-check clean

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

# The windowed application on the bundled default project.
run: build
	$(BUILD)/letterkiln resources/defaultFont.LetterkilnProject

# The main window under Xvfb, written to docs/images/main-window.png.
screenshot: build
	@BUILD=$(BUILD) tools/screenshot-main-window

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The first error of either sanitizer ends the test; leaks are reported as errors too.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

test-sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DLETTERKILN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@$(SANITIZER_ENV) cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLETTERKILN_BENCH=ON -DLETTERKILN_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

# Builds the fuzz targets and runs each for FUZZ_SECONDS (fuzz/run-all says where findings go).
FUZZ_SECONDS ?= 60
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DLETTERKILN_FUZZ=ON -DLETTERKILN_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@BUILD=build-fuzz fuzz/run-all -t $(FUZZ_SECONDS)

# A Debian package of the program: $(BUILD)/letterkiln_<version>-<build>_<arch>.deb.
package: build
	@rm -f $(BUILD)/letterkiln_*.deb
	@cd $(BUILD) && cpack -G DEB
	@ls -l $(BUILD)/letterkiln_*.deb

# The package installed into a clean Debian 12 root and used there (minutes; root; the network).
package-check: package
	@tools/package-check $(BUILD)

clean:
	rm -rf build build-* out
