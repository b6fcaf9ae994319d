# Quorl: `make run` plays, `make test` builds and runs every test.
# Both install missing system packages first (scripts/setup).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build/release
SAN_BUILD ?= build/sanitize
TSAN_BUILD ?= build/tsan
INTERNAL_BUILD ?= build/internal
GENERATOR := -G Ninja
# The sanitizer builds: -O1 as the sanitizers advise, and line tables only
# (file:line in their reports), which halves their build time.
CHECK_FLAGS := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"

.PHONY: all setup build run test bench sanitize tsan validate fuzz balance clean internal
.PHONY: web-setup web-test
.PHONY: web web-serve web-browser-test

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: setup build
	@scripts/run $(BUILD)/app/quorl

test: setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

sanitize: setup
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECK_FLAGS) -DQUORL_SANITIZE=ON -DQUORL_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the code that crosses threads: the platform services,
# the publisher SDK and the background scene load.
tsan: setup
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECK_FLAGS) -DQUORL_TSAN=ON -DQUORL_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target engine_services_tests pellam_tests engine_assets_tests
	cd $(TSAN_BUILD) && export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 && \
	  engine/engine_services_tests && publisher/pellam_tests && engine/engine_assets_tests --gtest_filter='AsyncScene*'

# A build for testers: every stage and rifle open, the developer strip shown.
internal: setup
	cmake -S . -B $(INTERNAL_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_ENV=internal -DQUORL_BENCH=OFF
	cmake --build $(INTERNAL_BUILD) -j $(JOBS) --target quorl

validate: build
	$(BUILD)/app/quorl validate assets

# The balance report: build/balance/report.html and its PNGs (tools/balance).
balance: setup build
	@python3 tools/balance --quorl $(BUILD)/app/quorl

fuzz: setup
	@scripts/fuzz

# The browser build: Debian's emscripten over the libraries scripts/setup-web
# builds from Debian's source packages (cached in build/web-deps).
WEB_CMAKE_BUILD ?= build/web-cmake
WEB_JOBS ?= 3

web-setup:
	@scripts/setup-web

$(WEB_CMAKE_BUILD)/build.ninja: | web-setup
	cmake -S . -B $(WEB_CMAKE_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUORL_BENCH=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake

# The engine, lib, publisher and game tests in node (web/test-skips.txt: what
# cannot run there), then the bot's play in node against the native build's.
web-test: web-setup build $(WEB_CMAKE_BUILD)/build.ninja
	cmake --build $(WEB_CMAKE_BUILD) -j $(WEB_JOBS) --target quorl web_tests
	@web/run-tests $(WEB_CMAKE_BUILD)
	@web/autoplay-check $(WEB_CMAKE_BUILD) $(BUILD)

# The page: build/web/index.html with its wasm and data (the assets and the two fonts).
web: web-setup $(WEB_CMAKE_BUILD)/build.ninja
	cmake --build $(WEB_CMAKE_BUILD) -j $(WEB_JOBS) --target quorl_web

# Serves the page for a try on this machine or a phone on the same network.
WEB_PORT ?= 8000
web-serve: web
	@echo "Quorl: http://localhost:$(WEB_PORT)/"
	cd build/web && python3 -m http.server $(WEB_PORT)

# The page in headless chromium: the tutorial and a stage played, progress kept across a reload.
web-browser-test: web
	@scripts/setup-web --browser
	@web/browser-test.js build/web

clean:
	rm -rf build
