# Builds WebAssembly modules for any WASI runtime with Debian's Emscripten:
# the only toolchain here whose C++ runtime has exceptions for WebAssembly,
# which halving_tally's out-of-memory path needs. The modules import only
# WASI (cmake/wasi-support.c answers the one call that Emscripten's runtime
# would import from elsewhere) and may grow to WASM_MAXIMUM_MEMORY.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
