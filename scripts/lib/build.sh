# Builds from the presets of CMakePresets.json, the one definition of every build; source it
# from a bash script.
#
#   build_preset [--quiet] [--dir DIR] PRESET [CONFIGURE-OPTION...] [-- TARGET...]
#       configures the preset's folder (build/PRESET, or DIR) and builds the TARGETs, or all of
#       it; the configure options come after the preset's own, e.g. the flags of scripts/package.
#       With --quiet nothing is shown unless it fails, and then all of it. BUILD_JOBS, when set,
#       is how many compilers run at once (Ninja's own choice otherwise).
#   preset_dir PRESET   the folder the preset builds in, from the top of the tree

_build_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

preset_dir() {
    echo "$_build_top/build/$1"
}

build_preset() {
    local quiet=0 dir=""
    while :; do
        case $1 in
            --quiet) quiet=1; shift ;;
            --dir) dir=$2; shift 2 ;;
            *) break ;;
        esac
    done
    local preset=$1 configure=() build=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        configure+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    dir=${dir:-$(preset_dir "$preset")}
    [ -z "${BUILD_JOBS:-}" ] || build+=(-j "$BUILD_JOBS")
    [ $# -eq 0 ] || build+=(--target "$@")

    if [ "$quiet" = 0 ]; then
        (cd "$_build_top" && cmake --preset "$preset" -B "$dir" "${configure[@]}") &&
            cmake --build "$dir" "${build[@]}"
        return
    fi
    local log
    log=$(mktemp)
    if ! { (cd "$_build_top" && cmake --preset "$preset" -B "$dir" "${configure[@]}") &&
           cmake --build "$dir" "${build[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "$(basename "$0"): the $preset build failed (output above)" >&2
        return 1
    fi
    rm -f "$log"
}
