# Cross-builds the third-party libraries, static, from Debian's source packages. The result lies in the user's cache
# under a hash of this recipe, so every checkout shares it; an interrupted build carries on where it stopped.

dependencies=$cache/dependencies-$(cat "${BASH_SOURCE[0]}" "$root/cmake/toolchain.cmake" | sha256sum | cut -c1-12)
dependency_work=$dependencies.work

source_apt() {
    "$1" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dependency_work/apt/sources" \
        -o Dir::State::Lists="$dependency_work/apt/lists" -o Dir::Cache="$dependency_work/apt" \
        -o APT::Sandbox::User="$(id -un)" -o Acquire::Retries=3 "${@:2}"
}

# Turns the machine's own package sources into a private list of source-package sources.
update_source_index() {
    local file sources=$dependency_work/apt/sources
    mkdir -p "$sources" "$dependency_work/apt/lists/partial"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        [ -f "$file" ] || continue
        case $file in
            *.list) sed -n 's/^deb /deb-src /p' "$file" ;;
            *) sed 's/^Types:.*/Types: deb-src/' "$file" ;;
        esac >"$sources/${file##*/}"
    done
    # Third-party archives have no source index; a missing package is reported when it is asked for.
    source_apt apt-get update >"$dependency_work/apt/update.log" 2>&1 || true
}

# Unpacks into ./source the newest version that arrives whole, with Debian's patches.
fetch_debian_source() {
    local version
    for version in $(source_apt apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -urV); do
        if source_apt apt-get source --download-only --only-source "$1=$version"; then
            dpkg-source -x "$1_${version#*:}.dsc" source
            return
        fi
    done
    return 1
}

# Unpacks into ./source the upstream archive alone, which apt checks against the index's checksum.
fetch_upstream_source() {
    source_apt apt-get source --download-only --only-source "$1" || true
    source_apt apt-cache showsrc --only-source "$1" | awk 'length($1) == 64 && $3 ~ /\.orig\.tar\.[a-z0-9]+$/ {
        print $1 "  " $3; exit }' | sha256sum --check || return 1
    mkdir source && tar -xf "$1"_*.orig.tar.*[z2] -C source --strip-components=1
}

configure_dependency() {
    cmake -S source -B build -G Ninja --toolchain "$root/cmake/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$dependencies" -DCMAKE_PREFIX_PATH="$dependencies" -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF "$@"
}

build_and_install() { configure_dependency "$@" && cmake --build build --parallel "$jobs" --target install; }

# install_one_library TARGET LIBRARY HEADER_FOLDER: for packages whose other targets do not cross-compile.
install_one_library() {
    local tree
    cmake --build build --parallel "$jobs" --target "$1" || return
    cp "$(find build -name "lib$1*.a" | head -n 1)" "$dependencies/lib/$2" || return
    for tree in source/src build/src; do
        (cd "$tree" && find "$3" -type f \( -name '*.hpp' -o -name '*.h' -o -name '*.c' \) -print0 |
            xargs -0 cp --parents -t "$dependencies/include") || return
    done
}

recipe_libjpeg-turbo() {
    # It takes a relative library folder as relative to its build folder, not to the prefix.
    build_and_install -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON -DCMAKE_INSTALL_LIBDIR="$dependencies/lib"
}

recipe_libpng1.6() { build_and_install -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF; }

recipe_tiff() {
    build_and_install -Dtiff-{tools,tests,contrib,docs}=OFF -Dcxx=OFF \
        -D{zlib,libdeflate,pixarlog,jpeg,old-jpeg,jbig,lerc,lzma,zstd,webp}=OFF
}

recipe_xerces-c() {
    configure_dependency -Dnetwork=OFF -Dtranscoder=windows -Dxmlch-type=wchar_t -Dmutex-manager=windows &&
        install_one_library xerces-c libxerces-c.a xercesc
}

recipe_xalan() {
    # Its message compiler is a Windows program, which takes an argument that starts with a slash for an option.
    cat >run-message-compiler <<'SCRIPT'
#!/usr/bin/env bash
exec "$KX_RUNNER" "$1" "Z:$2" "${@:3}"
SCRIPT
    chmod +x run-message-compiler
    export KX_RUNNER=$root/scripts/lib/run-in-lane
    export WINEPATH='Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib'
    start_lanes 1
    sed -i 's|COMMAND *"\?\$<TARGET_FILE:MsgCreator>"\?|COMMAND MsgCreator|' source/src/xalanc/Utils/CMakeLists.txt
    CXXFLAGS=-fdelayed-template-parsing configure_dependency -Dtranscoder=default -Dmessage-loader=inmemory \
        -Ddoxygen=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/run-message-compiler" &&
        install_one_library xalan-c libxalan-c.a xalanc &&
        cp "$(find build -name 'libxalanMsg*.a' | head -n 1)" "$dependencies/lib/libxalanMsg.a"
}

recipe_googletest() { build_and_install; }

recipe_benchmark() {
    build_and_install -DBENCHMARK_ENABLE_{TESTING,WERROR,DOXYGEN}=OFF -DBENCHMARK_INSTALL_DOCS=OFF -DHAVE_STD_REGEX=1 \
        -DHAVE_{GNU_POSIX,POSIX}_REGEX=0 -DHAVE_STEADY_CLOCK=1 -DGENERIC_LIB_{VERSION,SOVERSION}=1
}

build_dependency() {
    local folder=$dependency_work/$1 log=$dependency_work/$1.log
    say "Cross-building $1 (once)"
    rm -rf "$folder" && mkdir "$folder"
    (cd "$folder" && { fetch_debian_source "$1" || fetch_upstream_source "$1"; }) >"$log" 2>&1 ||
        fail "the source of $1 could not be downloaded; see $log"
    (cd "$folder" && "recipe_$1") >>"$log" 2>&1 || fail "$1 could not be built; see $log"
    touch "$dependencies/built-$1"
}

build_dependencies() {
    local name missing=()
    for name in googletest benchmark libjpeg-turbo libpng1.6 tiff xerces-c xalan; do
        [ -f "$dependencies/built-$name" ] || missing+=("$name")
    done
    ((${#missing[@]})) || return 0

    mkdir -p "$dependencies"/{include,lib}
    update_source_index
    for name in "${missing[@]}"; do build_dependency "$name"; done
    rm -rf "$dependency_work"
}
