# The two commands a player or a developer needs: `make run` and `make test`.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure run test bench install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

run: all
	./$(BUILD)/ziegbar

test: all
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
	rm -rf $(BUILD)
