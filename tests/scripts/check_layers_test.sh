#!/usr/bin/env bash
# Plants one include at a time in an empty tree and expects the layering check's verdict.
project=$1
status=0

expect() {
    local verdict=$1 file=$2 include=$3 tree actual=refused
    tree=$(mktemp -d)
    cp "$project/src/layers.txt" "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    echo "#include $include" >"$tree/$file"
    "$project/scripts/check-layers" "$tree" >/dev/null && actual=allowed
    [ $actual = "$verdict" ] || { echo "$file including $include was $actual"; status=1; }
    rm -r "$tree"
}

expect allowed props/effects/a.cpp '"foundation/a.h"'
expect allowed frames/a.h '"shapes/a.h"'
expect allowed platform/a.cpp '<SDL.h>'
expect allowed props/a.cpp '<vector>'
expect refused foundation/a.cpp '"objects/a.h"'
expect refused foundation/a.cpp '<objects/a.h>'
expect refused props/a.h '"game/board/a.h"'
expect refused pixels/a.h '"../frames/a.h"'
expect refused app/a.cpp '<SDL.h>'
expect refused app/a.cpp '"SDL2/SDL.h"'
expect refused foundation/a.cpp '<unistd.h>'
expect refused elsewhere/a.cpp '"foundation/a.h"'
exit $status
