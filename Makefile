# The two commands of the README: `make run` and `make test`. Both install what a fresh
# machine lacks first.
BUILD      := build
ASAN_BUILD := build-asan
WINDOWS_BUILD := build-windows
DEMO       := $(BUILD)/demo
JOBS       ?= 2

# Debian packages the build and the tests need, with a command or package to test for each.
PACKAGES := cmake g++ make tmux python3 libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev \
            groff-base mandoc bash-completion dpkg-dev lintian clang-format-14

# What the Windows build adds: the MinGW-w64 cross compiler and Wine (64-bit only) for its tests.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64

# One Wine prefix for every Windows test run, made once: a fresh one takes seconds to start.
WINE_ENV := WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

.PHONY: run test build build-asan deps deps-windows install-packages windows test-windows wine-prefix demo demo-reset \
        pictures install package format-check clean

run: build demo
	cd $(DEMO)/FLUSHKO && FLUSHKO_DRIVES="C=$(abspath $(DEMO))" $(abspath $(BUILD))/flushcfg

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUSHCFG_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE wine
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFLUSHCFG_SANITIZE=ON -DFLUSHCFG_WERROR=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS) -LE wine

# Warnings stay warnings here, whatever an earlier `make test` left in the CMake cache.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUSHCFG_WERROR=OFF >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	@ln -sf $(BUILD)/compile_commands.json compile_commands.json

deps:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES)"

deps-windows:
	@$(MAKE) --no-print-directory install-packages NEEDED="$(PACKAGES) $(WINDOWS_PACKAGES)"

install-packages:
	@missing=""; \
	for package in $(NEEDED); do \
	  dpkg -s $$package >/dev/null 2>&1 || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

# A ready demo: drive C: is $(DEMO), with the host game in C:\LORD\ (its add-on list names
# one other add-on) and the program run in C:\FLUSHKO\. Made once; `make demo-reset` renews it.
demo: build
	@if [ ! -d $(DEMO) ]; then \
	  $(BUILD)/make_demo $(DEMO) && \
	  echo "Demo directory ready: $(DEMO) stands for drive C:"; \
	fi

demo-reset:
	rm -rf $(DEMO)
	$(MAKE) demo

# The README's pictures of the screens, drawn by the program on the demo data. A test fails
# when one no longer matches what the program draws.
pictures: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUSHCFG_WERROR=OFF >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target make_pictures
	$(BUILD)/make_pictures docs/screens

# The layout of .clang-format, checked without changing a file; hand-laid tables are marked
# `// clang-format off` and left as written.
FORMAT_DIRS := src tests bench tools fuzz
format-check: deps
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 clang-format-14 --dry-run --Werror

install: build
	cmake --install $(BUILD)

# The Debian package, $(BUILD)/flushcfg_<version>_<arch>.deb: only the program and its manual
# are built for it.
package: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target flushcfg manual
	cd $(BUILD) && cpack -G DEB

# flushcfg.exe for 64-bit Windows, one file that needs no DLL beside it.
windows: deps-windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DFLUSHCFG_WERROR=ON >/dev/null
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target flushcfg
	@echo "Written: $(WINDOWS_BUILD)/flushcfg.exe"

wine-prefix: deps-windows
	@if [ ! -d $(WINDOWS_BUILD)/wineprefix ]; then \
	  mkdir -p $(WINDOWS_BUILD) && echo "Making the Wine prefix (once)" && $(WINE_ENV) wineboot -i; \
	fi

# The test programs built for Windows and run under Wine, then the real flushcfg.exe in
# tmux beside the Linux program (the Linux build's test_wine).
test-windows: windows wine-prefix
	$(WINE_ENV) cmake --build $(WINDOWS_BUILD) -j$(JOBS)
	# Under load Wine now and then stalls a test program's start: such a test runs once more.
	cd $(WINDOWS_BUILD) && $(WINE_ENV) ctest --output-on-failure -j$(JOBS) --timeout 120 --repeat until-pass:2
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLUSHCFG_WERROR=ON \
	  -DFLUSHCFG_WINDOWS_PROGRAM=$(abspath $(WINDOWS_BUILD))/flushcfg.exe >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target test_wine flushcfg make_players
	cd $(BUILD) && $(WINE_ENV) ctest --output-on-failure -j$(JOBS) -L wine

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD)
