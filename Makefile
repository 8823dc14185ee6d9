# Tarnwick: make run, make test, make soak, make bench, make docs, make install.
JOBS    ?= $(shell nproc)
CMAKE   ?= cmake
GEN     := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: deps deps-art asan-configured run game install test test-clang test-gcc soak bench fuzz docs clean

# What the tests, benchmarks and fuzzers need besides the game's own needs.
deps:
	@bash tools/install-deps.sh --tests

# The game's build needs only what builds and runs it, with the art collection its pictures
# are made from.
deps-art:
	@bash tools/install-deps.sh --art

# The game in a window (built into build/, data into build/game/): optimised at -O3, which
# measures a little faster than -O2, with debugging information. A build/ configured otherwise
# is configured again.
# The project's own builds turn warnings into errors.
GAME_CONFIG := -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O3 -g -DNDEBUG" -DTW_TESTS=OFF \
               -DTW_WERROR=ON
game: deps-art
	@grep -q 'CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O3 -g -DNDEBUG' build/CMakeCache.txt 2>/dev/null && \
	  grep -q 'TW_WERROR:BOOL=ON' build/CMakeCache.txt || $(CMAKE) -S . -B build $(GEN) $(GAME_CONFIG)
	$(CMAKE) --build build -j $(JOBS)

# Saved games and screenshots go to the user's folders, as with an installed game.
run: game
	@echo "make run: starting build/game/tarnwick"
	./build/game/tarnwick

# The game installed below PREFIX (program in games/, data in share/games/tarnwick/, desktop
# entry, icons, AppStream file, man page, licences), staged under DESTDIR when given.
install: game
	@grep -q 'CMAKE_INSTALL_PREFIX:PATH=$(PREFIX)$$' build/CMakeCache.txt || $(CMAKE) -S . -B build -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build build -j $(JOBS)
	DESTDIR=$(DESTDIR) $(CMAKE) --install build

# Every test but the soak forms, under AddressSanitizer and UndefinedBehaviorSanitizer, built
# by clang: the fuzz targets (libFuzzer is clang's) link the same game libraries, and their
# corpora and kept crash inputs are replayed once among the tests. A build/asan made by
# another compiler is made again.
# At -O1, as the sanitizers' makers advise: clang's -O0 and the coverage make the tests three
# times slower.
ASAN_CONFIG := -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" \
               -DTW_SANITIZE=ON -DTW_TESTS=ON -DTW_FUZZ=ON -DTW_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
asan-configured:
	@grep -q 'TW_FUZZ:BOOL=ON' build/asan/CMakeCache.txt 2>/dev/null && \
	  grep -q 'TW_WERROR:BOOL=ON' build/asan/CMakeCache.txt && \
	  grep -q 'CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt && \
	  grep -q 'CMAKE_CXX_FLAGS_DEBUG:STRING=-O1 -g' build/asan/CMakeCache.txt || \
	  { rm -rf build/asan && $(CMAKE) -S . -B build/asan $(GEN) $(ASAN_CONFIG); }

test: deps asan-configured
	$(CMAKE) --build build/asan -j $(JOBS)
	cd build/asan && ctest -j $(JOBS) --output-on-failure --timeout 600 -LE soak

# The tests again in optimised builds without sanitizers (-O2, as a release would be), by
# clang in build/clang/ and by gcc in build/gcc/: what each compiler and its optimiser make of
# the code, warnings as errors. CI runs them after make test.
OPT_CONFIG := -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DTW_TESTS=ON \
              -DTW_WERROR=ON
test-clang: COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
test-gcc: COMPILERS := -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
test-clang test-gcc: test-%: deps
	@grep -q 'CMAKE_CXX_FLAGS_RELEASE:STRING=-O2 -DNDEBUG' build/$*/CMakeCache.txt 2>/dev/null && \
	  grep -q 'TW_WERROR:BOOL=ON' build/$*/CMakeCache.txt || \
	  { rm -rf build/$* && $(CMAKE) -S . -B build/$* $(GEN) $(OPT_CONFIG) $(COMPILERS); }
	$(CMAKE) --build build/$* -j $(JOBS)
	cd build/$* && ctest -j $(JOBS) --output-on-failure --timeout 600 -LE soak

# The long forms of the tests (named *Soak*), with TW_SOAK=1.
soak: deps asan-configured
	$(CMAKE) --build build/asan -j $(JOBS)
	cd build/asan && TW_SOAK=1 ctest -j $(JOBS) --output-on-failure --timeout 7200 -L soak

# Benchmarks, in a release build: each figure the median of BENCH_REPETITIONS runs of at least
# BENCH_MIN_TIME seconds (the machine may be busy).
BENCH_REPETITIONS ?= 3
BENCH_MIN_TIME ?= 0.2
bench: deps
	@[ -f build/release/CMakeCache.txt ] || $(CMAKE) -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF -DTW_BENCH=ON -DTW_WERROR=ON
	$(CMAKE) --build build/release -j $(JOBS)
	@set -e; rm -f build/release/bench/*.json; \
	for b in build/release/bench/tw_bench_*; do [ -x "$$b" ] || continue; \
	  TARNWICK_HEADLESS=1 $$b --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_min_time=$(BENCH_MIN_TIME) \
	    --benchmark_report_aggregates_only=true --benchmark_out=$$b.json --benchmark_out_format=json; done
	@python3 bench/summary.py build/release/bench/tw_bench_*.json

# Every fuzz target for FUZZ_SECONDS (default 60) each, FUZZ_JOBS (default 1) at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps asan-configured
	$(CMAKE) --build build/asan -j $(JOBS) --target game_data twtool tw_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash fuzz/run.sh build/asan

# The screenshots of the README: every script of docs/shots/ played through the game's data.
docs: game
	bash docs/make_shots.sh build

clean:
	rm -rf build
