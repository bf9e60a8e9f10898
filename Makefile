# Top-level commands. `make check` is what CI runs.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GEN := -G Ninja

BUILD := build
ASAN := build-asan
TSAN := build-tsan
FUZZ := build-fuzz
FUZZ_SECONDS ?= 20

.PHONY: all deps build test asan tsan fuzz check bench demo install clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	$(CMAKE) -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	$(CMAKE) --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

$(ASAN)/build.ninja:
	$(CMAKE) -S . -B $(ASAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DVORN_BENCH=OFF \
	  "-DVORN_SANITIZE=address;undefined"

asan: deps $(ASAN)/build.ninja
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

$(TSAN)/build.ninja:
	$(CMAKE) -S . -B $(TSAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DVORN_BENCH=OFF \
	  -DVORN_SANITIZE=thread

# The tests that run several threads, under ThreadSanitizer.
tsan: deps $(TSAN)/build.ninja
	$(CMAKE) --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 -L threads

$(FUZZ)/build.ninja:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCH=OFF -DVORN_GUI=OFF \
	  "-DVORN_SANITIZE=address;undefined"

# Every fuzz target for a bounded time, starting from its seed corpus.
fuzz: deps $(FUZZ)/build.ninja
	$(CMAKE) --build $(FUZZ) -j $(JOBS) --target fuzzers
	@set -e; for f in $(FUZZ)/bin/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); \
	  corpus=fuzz/corpus/$${name#fuzz_}; work=$(FUZZ)/corpus/$$name; mkdir -p $$work; \
	  seeds=""; [ -d "$$corpus" ] && seeds="$$corpus"; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  if ! $$f -max_total_time=$(FUZZ_SECONDS) $$work $$seeds > $$work.log 2>&1; then \
	    tail -n 80 $$work.log; exit 1; fi; \
	  grep -E '^(#[0-9]+ *DONE|Done)' $$work.log | tail -n 1 || true; \
	done

check: test asan tsan fuzz

# The example program on the sample environment, the simulator pacing in real time.
demo: deps $(BUILD)/build.ninja
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target acquire
	VORN_WINDIR=$(CURDIR)/samples VORN_SIM_PACING=realtime $(BUILD)/bin/acquire

# Installs the libraries, headers, programs, samples, pkg-config and CMake files, desktop
# entries and icons under PREFIX (DESTDIR is honoured for staging).
PREFIX ?= /usr/local
install: deps $(BUILD)/build.ninja
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD)

bench: build
	@set -e; for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && $$b; done

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)
