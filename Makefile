# make run   - install what is missing, build, start the application
# make test  - install what is missing, build, run every test (offscreen)
# make bench - build and run the benchmarks
# make fuzz  - build the fuzz targets with clang and run each FUZZ_SECONDS
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?=
JOBS ?= $(shell nproc)
space := $(subst ,, )
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 30

.PHONY: run test bench build deps test-asan test-tsan fuzz clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	mkdir -p $(BUILD)/.cmake/api/v1/query && touch $(BUILD)/.cmake/api/v1/query/codemodel-v2
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DOMBRIX_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only what the application needs: the test programs are left to make test.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target ombrix
	./$(BUILD)/ombrix

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan:
	$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug SANITIZE=address,undefined

# Under ThreadSanitizer: the tests of every window that starts a worker, and
# of the workers beneath them (the sending run with 32 stand-in engines, the
# Android run, child processes, the loads and hand-overs, the sheet reader,
# the simulated modems' engines); only those tests are built, with the
# resources they read. tests/tsan.supp holds the reports that are not ours.
TSAN_TESTS ?= \
  ui_platform_test export_dialogs_test exclusion_wizard_test records_windows_test \
  sheet_import_test sheet_messages_test modem_device_windows_test modem_device_modems_test \
  modem_window_search_test send_modems_test phone_finder_test android_dialogs_test \
  android_mode_tests_test main_windows_test help_text_test window_sizes_test list_dialogs_test \
  help_and_standins_test intake_windows_test send_road_test android_send_test \
  send_run_test android_run_test adb_link_test platform_core_test child_process_test \
  shared_functions_test recipient_list_test record_files_test xlsx_test \
  mfcsms_port_test mfcsms_discovery_test mfcsms_send_test
TSAN_OPTIONS ?= halt_on_error=1 second_deadlock_stack=1
test-tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOMBRIX_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS) ombrix_resources
	cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="$(TSAN_OPTIONS) suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -R '^($(subst $(space),|,$(strip $(TSAN_TESTS))))$$'

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIX_BUILD_TESTS=OFF -DOMBRIX_BUILD_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do [ -x "$$b" ] && "$$b" || true; done

# libFuzzer targets under tests/fuzz, built with clang, ASan and UBSan; each
# runs FUZZ_SECONDS from its seeds, FUZZ_JOBS at a time; any finding fails.
FUZZ_JOBS ?= 4
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DOMBRIX_BUILD_TESTS=OFF -DOMBRIX_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target ombrix_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash tests/fuzz/run build-fuzz

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
