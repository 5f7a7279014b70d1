# The newcomer's entry: `make run` starts the program, `make test` runs every test headless.
BUILD_DIR ?= build
RUN_DIR   := $(BUILD_DIR)/run
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build run test bench screenshot clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The working folder is made from the shipped defaults on the first run and kept afterwards,
# so the persons and settings a user adds survive the next build.
run: build
	@bash scripts/prepare-run-dir.sh $(RUN_DIR) $(BUILD_DIR)
	@cd $(RUN_DIR) && ../ui/quillo

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR)

screenshot: build
	@bash scripts/prepare-run-dir.sh $(RUN_DIR) $(BUILD_DIR)
	@cd $(RUN_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ../ui/quillo_screenshot ../screenshots
	@echo "Pictures written to $(BUILD_DIR)/screenshots"
