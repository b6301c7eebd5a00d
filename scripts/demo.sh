#!/bin/sh
# The main job for now: builds the module-data compiler, compiles the bundled sample
# module and lists what the engine reads back from the compiled data.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target modulec
build/release/tools/modulec/modulec --list tests/modulec/fixtures/sample/module.json
