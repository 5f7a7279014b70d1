# The newcomer's entry: `make run` starts the program, `make test` runs every test headless.
BUILD_DIR ?= build
JOBS      ?= $(shell nproc)
BUILD     := $(abspath $(BUILD_DIR))
MAKEFLAGS += --no-print-directory
SHELL     := /bin/bash
.SHELLFLAGS := -o pipefail -c

# The launcher of the build tree: the same script as the installed `quillo` command, pointed at
# the build's program and shipped defaults. It keeps the data in the user's data folder.
LAUNCH = QUILLO_PROGRAM=$(BUILD)/ui/$(1) QUILLO_COMPANION=$(BUILD)/companion/quillo-companion \
	QUILLO_SHARE=$(BUILD)/share/quillo $(BUILD)/packaging/quillo

# Say at once, before any build, that the window has nowhere to show.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),)
$(error no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); without one, run: xvfb-run ./make run)
endif
endif

.PHONY: all deps configure build run test bench screenshot clean install deb package

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_RULE_MESSAGES=OFF >/dev/null

build: configure
	@echo "Building in $(BUILD_DIR)/"
	@cmake --build $(BUILD_DIR) -j $(JOBS) | { grep -v '^\[ *[0-9]*%\] Built target' || true; }

# The data folder (~/.local/share/quillo, or QUILLO_HOME) is made from the shipped defaults on
# the first run and never changed by the build, so the persons and settings a user adds stay.
run: build
	@echo "Starting quillo"
	@QUILLO_RETRY_COMMAND="xvfb-run ./make run" $(call LAUNCH,quillo)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy QUILLO_HOME=$(BUILD)/test-home \
		ctest --output-on-failure --progress -j $(JOBS)

bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its
# own; and the fuzzers (the line reader, the person files, the vCard and CSV readers, the
# CardDAV answer reader) for FUZZ_SECONDS each, with FUZZ_WORKERS processes at once, their
# corpora kept in their own build folder.
.PHONY: check-asan fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
check-asan: deps
	@bash scripts/check-asan.sh $(BUILD_DIR)-asan
fuzz: deps
	@bash scripts/run-fuzz.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# Removes the build only; the user's data folder lives elsewhere and stays.
clean:
	@rm -rf $(BUILD_DIR)

# The pictures show the shipped defaults, from a data folder of their own in the build. The
# launcher hands a command line to the companion, so the picture tool, which takes its output
# folder, stands in for the companion here.
screenshot: build
	@rm -rf $(BUILD)/screenshot-home
	@QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy QUILLO_HOME=$(BUILD)/screenshot-home \
		QUILLO_COMPANION=$(BUILD)/ui/quillo_screenshot QUILLO_SHARE=$(BUILD)/share/quillo \
		$(BUILD)/packaging/quillo $(BUILD)/screenshots
	@echo "Pictures written to $(BUILD_DIR)/screenshots"

# `make install` puts the program under /usr/local, or under PREFIX=...
install: build
	@cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX)) | { grep -v '^-- ' || true; }
	@echo "Installed under $(or $(PREFIX),/usr/local)"

# A Debian package of that installation, in the build folder.
deb package: build
	@cd $(BUILD_DIR) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/Package: \1/p' $(BUILD_DIR)/cpack.log
