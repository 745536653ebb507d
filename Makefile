# The two commands: `make run` starts the installer, `make test` builds and runs every test
# twice (a normal build and one under AddressSanitizer + UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_MERGE ?= 0

.PHONY: run test deps build build-asan bench fuzz clean

deps:
	@bash tools/install-deps.sh

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
CONFIGURE_ASAN = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON \
  -DTAVREL_BENCH=OFF

$(BUILD)/build.ninja: | deps
	$(CONFIGURE)

$(ASAN_BUILD)/build.ninja: | deps
	$(CONFIGURE_ASAN)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only the two programs; setup.dat and LICENSE.TXT are made on the way.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target tavrel-setup tavrel-walkthrough
	@bash tools/run.sh $(BUILD)

# The tests build everything with warnings as errors, which a plain build leaves off so that a
# newer compiler's new warning stops nobody. Configured every time: `make run` may have been first.
# Each build's tests run once; a test that fails runs once more and is named (tools/run-tests.sh).
test: deps
	$(CONFIGURE) -DTAVREL_WERROR=ON
	$(CONFIGURE_ASAN) -DTAVREL_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash tools/run-tests.sh $(BUILD) $(JOBS)
	bash tools/run-tests.sh $(ASAN_BUILD) $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz target runs FUZZ_SECONDS with clang's libFuzzer; FUZZ_MERGE=1 merges the new inputs
# that add coverage into fuzz/corpus. The normal tests replay the seeds and saved crashes.
fuzz:
	@bash tools/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DTAVREL_FUZZ=ON -DTAVREL_WERROR=OFF -DTAVREL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_MERGE)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
