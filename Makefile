# The two commands a player or a developer needs: `make run` and `make test`.
BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure run sanitize test bench install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

run: all
	./$(BUILD)/ziegbar

# The unit tests and the soak once more with address and undefined-behaviour
# checks; the full run follows and its summary closes the output.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZIEGBAR_SANITIZE=ON \
	  -DZIEGBAR_WINDOW_TESTS=OFF >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

test: all sanitize
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Not a test: plays the game on its own X server and prints what it costs.
# BENCH_ARGS: another game binary and the seconds of play, e.g. "old/ziegbar 20".
bench: all
	./$(BUILD)/pace_bench $(BENCH_ARGS)

# PREFIX and DESTDIR as usual: `make && sudo make install PREFIX=/usr`.
PREFIX ?= /usr/local
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
