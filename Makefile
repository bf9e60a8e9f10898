# Top-level commands. `make check` is what CI runs.
#
#   make / make build   builds everything in build/ (RelWithDebInfo)
#   make test           builds, then runs every test
#   make check          test, then the tests under AddressSanitizer + UndefinedBehaviorSanitizer
#                       (build-asan/) and ThreadSanitizer (build-tsan/), then the fuzz targets
#                       (build-fuzz/); warnings are errors in these builds
#   make demo           builds the example alone (build-demo/) and runs it on samples/
#   make bench          builds, then runs every benchmark
#   make install        installs what `make` built; builds nothing
#   make clean          removes the build folders
#
# Variables: JOBS (parallel jobs); PREFIX (where `make install` installs, /usr/local unless
# given; give the same to `make`, which then picks the library folder of that prefix); DESTDIR
# (staging for a package); SKIP_DEPS=1 (no look for missing tools and libraries); WERROR=ON or
# OFF (warnings as errors, OFF unless given; a build folder keeps the last one given).
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GEN := -G Ninja

BUILD := build
ASAN := build-asan
TSAN := build-tsan
FUZZ := build-fuzz
DEMO := build-demo
FUZZ_SECONDS ?= 20

# Settings that reach CMake only when given, so that a build folder is configured (and then
# built) again only when one changes.
given = $(filter-out undefined,$(origin $(1)))
cmake_settings = $(if $(call given,WERROR),VORN_WERROR:BOOL=$(WERROR)) \
                 $(if $(call given,PREFIX),CMAKE_INSTALL_PREFIX:PATH=$(PREFIX))

.PHONY: all deps deps-demo deps-fuzz build test asan tsan fuzz check bench demo install clean

all: build

# What the builds need: installed with apt-get where missing (Debian family), else named.
deps deps-demo deps-fuzz:
	@$(if $(SKIP_DEPS),echo "Not looking for missing tools and libraries (SKIP_DEPS)",\
	  scripts/install-deps.sh $(or $(subst deps-,,$(filter deps-%,$@)),build))

# configure(folder, options): configures the folder when it has no build files yet, and again
# when a setting given is not what its cache holds.
define configure
	@if [ ! -f $(1)/build.ninja ] $(foreach s,$(cmake_settings),|| ! grep -qx '$(s)' $(1)/CMakeCache.txt); then \
	  set -x; $(CMAKE) -S . -B $(1) $(GEN) $(2) $(foreach s,$(cmake_settings),-D$(s)); \
	fi
endef

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	$(CMAKE) --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

asan: deps
	$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DVORN_BENCH=OFF "-DVORN_SANITIZE=address;undefined")
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# The tests that run several threads, under ThreadSanitizer.
tsan: deps
	$(call configure,$(TSAN),-DCMAKE_BUILD_TYPE=Debug -DVORN_BENCH=OFF -DVORN_SANITIZE=thread)
	$(CMAKE) --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 -L threads

# Every fuzz target for a bounded time, starting from its seed corpus.
fuzz: deps-fuzz
	$(call configure,$(FUZZ),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCH=OFF \
	  -DVORN_GUI=OFF "-DVORN_SANITIZE=address;undefined")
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

# What CI runs: every build with warnings as errors.
check:
	$(MAKE) test asan tsan fuzz WERROR=ON

# The example program on the sample environment, the simulator pacing in real time. Built on
# its own, without the programs, the tests and the benchmarks, so that it needs no Qt, no
# LibreOffice and no test libraries.
demo: deps-demo
	$(call configure,$(DEMO),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_GUI=OFF -DVORN_TESTS=OFF \
	  -DVORN_BENCH=OFF -DVORN_CALC=OFF)
	$(CMAKE) --build $(DEMO) -j $(JOBS) --target acquire
	VORN_WINDIR=$(CURDIR)/samples VORN_SIM_PACING=realtime $(DEMO)/bin/acquire

# Installs what `make` built (libraries, headers, programs, samples, pkg-config and CMake
# files, desktop entries and icons) under PREFIX; DESTDIR stages. It builds, configures and
# installs nothing else, so `sudo make install` leaves the build folder as it was (CMake's
# install_manifest.txt goes back to the folder's owner).
install:
	@if [ ! -f $(BUILD)/cmake_install.cmake ] || [ ! -e $(BUILD)/bin/libtlxcore.so ]; then \
	  echo "make install: nothing is built in $(BUILD)/ yet: build first with 'make'" \
	       "(as yourself, not as root), then run 'make install'." >&2; \
	  exit 1; \
	fi
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD) $(if $(call given,PREFIX),--prefix $(PREFIX))
	@if [ "$$(id -u)" = 0 ] && [ -f $(BUILD)/install_manifest.txt ]; then \
	  chown --reference=$(BUILD) $(BUILD)/install_manifest.txt; fi

bench: build
	@set -e; for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && $$b; done

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ) $(DEMO)
