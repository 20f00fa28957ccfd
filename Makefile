# The two commands a player or a developer needs: `make run` and `make test`.
BUILD := build
SANITIZE_BUILD := build-sanitize
WINDOWS_BUILD := build-windows
DIST := dist
# make dist packs a commit: in an unpacked source tarball, with no git, the
# tests leave the downloads out.
DIST_FROM_GIT := $(if $(wildcard .git),dist)
WINDOWS_GAME := $(CURDIR)/$(WINDOWS_BUILD)/ziegbar.exe
WINE_PREFIX := $(WINDOWS_BUILD)/wine-prefix
JOBS := $(shell nproc 2>/dev/null || echo 2)

WEB_BUILD := build-web
# The site, the game's files alone, for any static host.
WEB_SITE := $(WEB_BUILD)/site
# Debian's emscripten runs on Debian's own python3, whatever else is first
# on PATH, and finds acorn among Debian's node modules.
WEB_ENV := EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
PORT ?= 8000

.PHONY: browser-drivers all deps test-needs configure run sanitize test test-weston-menu web web-configure serve windows windows-configure dist dist-check lint memcheck bench install clean

# `make test` builds with warnings as errors, and so does a build it makes
# on its way; a player's `make` does not stop at a newer compiler's warning.
WERROR := OFF
test: WERROR := ON
# A player's or a linter's build leaves out the suites whose packages are
# missing; `make test` has them all installed, and stops at one that is not.
ALL_TESTS := OFF
test: ALL_TESTS := ON

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# The packages of the targets asked for, and no more: a player's `make`
# installs what the game needs, `make web` adds Emscripten, `make test`
# everything its suites run (scripts/install-deps has the lists).
deps: $(if $(filter test,$(MAKECMDGOALS)),test-needs)
	@scripts/install-deps $(or $(MAKECMDGOALS),all)

# `make test` says first what it needs, and without root stops at once,
# unless ZIEGBAR_WITHOUT_ROOT=1 leaves out the tests that need it, by name.
ROOT_TESTS := dist.clean_root_install dist.player_build
space := $(subst ,, )
LEFT_OUT := $(if $(ZIEGBAR_WITHOUT_ROOT),-E '^($(subst $(space),|,$(subst .,\.,$(ROOT_TESTS))))$$')
test-needs:
	@scripts/test-needs $(ROOT_TESTS)

# The browser tests find the site through ZIEGBAR_WEB_DIR; the Windows
# build's exe is tested too, once `make windows` has made it, and the
# downloads once `make dist` has.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZIEGBAR_WEB_DIR=$(CURDIR)/$(WEB_SITE) \
	  -DZIEGBAR_WINDOWS_GAME=$(WINDOWS_GAME) -DZIEGBAR_DIST_DIR=$(if $(DIST_FROM_GIT),$(CURDIR)/$(DIST)) \
	  -DZIEGBAR_WERROR=$(WERROR) -DZIEGBAR_ALL_TESTS=$(ALL_TESTS) >/dev/null

run: all
	./$(BUILD)/ziegbar

# The unit tests and the soak once more with address and undefined-behaviour
# checks; the full run follows and its summary closes the output.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZIEGBAR_SANITIZE=ON \
	  -DZIEGBAR_WINDOW_TESTS=OFF -DZIEGBAR_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The game as a static page: $(WEB_SITE)/ is the whole site.
web: web-configure
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-configure: deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DZIEGBAR_WERROR=$(WERROR) >/dev/null

# Serves the page on this machine only; PORT=0 takes any free port.
serve: web
	node scripts/serve-web.mjs $(WEB_SITE) $(PORT)

# The browser tests' and the bench's driver libraries from the npm registry,
# as tests/web/package-lock.json pins them. No browser comes with them: they
# drive Debian's, so no install script runs and none is downloaded.
browser-drivers: deps
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error

# Lint first: it fails in a minute or two, before the builds and the suites.
# Every build is made, so a test skipped for want of one fails the run.
test: lint all sanitize web windows $(DIST_FROM_GIT) browser-drivers
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --output-junit ctest-junit.xml $(LEFT_OUT)
	@scripts/no-skipped-tests $(BUILD)/ctest-junit.xml

# The one window test that ctest leaves out (tests/window/CMakeLists.txt).
test-weston-menu: all
	$(BUILD)/tests/window/window_tests --gtest_filter='MenuLaunchOnWeston.*'

# ziegbar.exe for Windows, cross-built with mingw-w64; freeglut is Debian's
# source package, fetched and built into $(WINDOWS_BUILD) the first time.
windows: windows-configure
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

windows-configure: deps
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZIEGBAR_WERROR=$(WERROR) >/dev/null

# What a player downloads, in dist/: the Debian package, the Windows zip,
# the web site zip, the source tarball and SHA256SUMS; all of the commit
# checked out, built from its source tarball in build-dist/.
dist: deps
	scripts/make-dist $(DIST)

# Two fresh clones of the commit at two paths make the same bytes.
dist-check: deps
	scripts/dist-check

# The include layers (scripts/check-layers), then clang-tidy (.clang-tidy)
# and cppcheck over each system's code as that system's build compiles it,
# clang-format over all of it, shellcheck over every shell script; quiet
# when clean.
lint: configure windows-configure web-configure
	@scripts/check-layers
	@cmake --build $(BUILD) --target window_icon_source >/dev/null
	@$(WEB_ENV) scripts/lint $(BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)

# The real game under valgrind's memcheck on its own X server, for a short
# scripted game; about half a minute.
memcheck: all
	./$(BUILD)/tests/memcheck/memcheck_play tests/memcheck/ziegbar.supp $(BUILD)/memcheck.log

# Not a test: plays the game on its own X server and prints what it costs,
# the Linux build from a terminal and from a menu entry (with its score
# window), and then the Windows build under Wine; then the page in
# Chromium, Firefox and WebKitGTK, and in Chromium slowed down as phones are.
# BENCH_ARGS: another game binary and the seconds of play, e.g. "old/ziegbar 20".
# BENCH_WEB: other web build folders measured beside this one, in the same
# run, e.g. "old/build-web"; "--runs N" for more games of each (3).
bench: all windows web browser-drivers
	$(BUILD)/pace_bench $(BENCH_ARGS)
	$(BUILD)/pace_bench $(or $(word 1,$(BENCH_ARGS)),$(BUILD)/ziegbar) $(or $(word 2,$(BENCH_ARGS)),20) menu
	@scripts/wine-prefix $(WINE_PREFIX)
	$(BUILD)/pace_bench $(WINDOWS_GAME) $(word 2,$(BENCH_ARGS))
	$(WEB_ENV) node bench/page_bench.mjs $(WEB_BUILD) $(BENCH_WEB)

# PREFIX and DESTDIR as usual: `make && sudo make install PREFIX=/usr`.
PREFIX ?= /usr/local
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD) build-dist build-dist-check $(DIST)
