# The two set-up commands of the README, `make demo` and `make test`, and the installation
# medium and the Debian package (`make medium`, `make deb`).

BUILD_DIR   ?= build
TEST_DIR    ?= build-test
RELEASE_DIR ?= build-release
JOBS        ?= $(shell nproc)
CMAKE_GEN   := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps build test demo release medium deb format clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKOVU3_SANITIZE=ON \
	    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD_DIR)

# Release binaries without debug information, for the installation medium and the package;
# the tests are left out.
release: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
	    -DKOVU3_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# An installation medium in medium/: setup, setup.txt, prog.dsk and veri.dsk.
medium: release
	@scripts/make-medium $(RELEASE_DIR) medium

# The Debian package kovu3_<version>_<arch>.deb, here: sudo apt install ./kovu3_*.deb
deb: release
	@rm -f kovu3_*.deb
	@cd $(RELEASE_DIR) && cpack -G DEB >/dev/null
	@mv $(RELEASE_DIR)/kovu3_*.deb .
	@ls kovu3_*.deb

# Applies .clang-format to every C++ file; CI fails on a file that differs.
format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(RELEASE_DIR)
