# Shared by the scripts: where things are, how to talk, and the steps from a fresh machine to a built tree.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kxlib
jobs=${KX_JOBS:-$(nproc)}
mkdir -p "$cache"
export LC_ALL=C.UTF-8

say() { printf '== %s\n' "$*" >&2; }

fail() {
    printf 'error: %s\n' "$*" >&2
    exit 1
}

# with_lock NAME COMMAND...: runs the command while no other checkout runs one under the same name.
with_lock() {
    local lock
    exec {lock}>"$cache/$1.lock"
    flock "$lock"
    "${@:2}" {lock}>&-
    exec {lock}>&-
}

source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/dependencies.sh"

# build PRESET [TARGET...]: builds into build/PRESET, first bringing whatever the machine lacks.
build() {
    local preset=$1 folder=$root/build/$1
    shift
    with_lock packages install_packages
    with_lock prefix make_template_prefix
    with_lock dependencies build_dependencies

    # Two builds of one tree at once would trip over each other; the tests that follow may run side by side.
    local lock
    mkdir -p "$folder"
    exec {lock}>"$folder/.build.lock"
    flock -n "$lock" || { say "Waiting for another build of build/$preset" && flock "$lock"; }
    if ! grep -qsx "KX_DEPENDENCIES:PATH=$dependencies" "$folder/CMakeCache.txt" || [ ! -f "$folder/build.ninja" ]; then
        say "Configuring build/$preset"
        cmake -S "$root" --preset "$preset" --fresh -DKX_DEPENDENCIES:PATH="$dependencies" --log-level=WARNING >/dev/null ||
            fail "the project could not be configured"
    fi
    say "Building build/$preset"
    cmake --build "$folder" --parallel "$jobs" ${1:+--target "$@"} || fail "the build failed"
    exec {lock}>&-
}
