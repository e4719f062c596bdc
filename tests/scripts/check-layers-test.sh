#!/usr/bin/env bash
# The layering check against a small tree: each case is one file with one include, and whether the
# check lets it stand. A refusal must name the file and the include.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cases=(
    # file                                  include                                verdict
    "platform/ui/Application.cpp            platform/services/net/HttpClient.h     refused"
    "platform/core/Value.cpp                platform/gfx/Image.h                   refused"
    "platform/desktop/DesktopWindow.cpp     platform/services/ads/Peer.h           refused"
    "platform/services/feedback/Client.cpp  platform/desktop/DesktopWindow.h       refused"
    "platform/services/qq/Peer.cpp          platform/services/wechat/Api.h         refused"
    "share/WBEngine.cpp                     support/UpgradeEvent.h                 refused"
    "app/AppDelegate.cpp                    tools/LargeCatalogue.h                 refused"
    "bench/gfx/BenchInputs.cpp              tests/fixtures/TempDir.h               refused"
    "tools/make_fuzz_seeds.cpp              tests/fixtures/TempDir.h               refused"
    "testsupport/GifBuilder.cpp             bench/gfx/RatioReporter.h              refused"
    "platform/services/qq/Peer.cpp          platform/services/chatpeer/Outbox.h    allowed"
    "platform/services/statistics/Client.cpp platform/services/net/HttpClient.h    allowed"
    "platform/services/qq/Peer.cpp          platform/services/qq/Api.h             allowed"
    "platform/ui/Application.cpp            platform/core/URL.h                    allowed"
    "app/AppDelegate.cpp                    share/WBEngine.h                       allowed"
    "bench/gfx/BenchInputs.cpp              testsupport/TestImages.h               allowed"
    "tests/tools/SnapshotTest.cpp           tools/snapshot/SnapshotScript.h        allowed"
)

# Every case stands in one tree (file names numbered, so they do not collide); the check runs
# once over all of them and once over the allowed ones alone.
write_cases() { # verdict to write, or "all"
    local number=0 file include verdict
    for row in "${cases[@]}"; do
        read -r file include verdict <<<"$row"
        number=$((number + 1))
        [ "$1" = all ] || [ "$1" = "$verdict" ] || continue
        file="${file%.*}$number.${file##*.}"
        mkdir -p "$tree/$(dirname "$file")" "$tree/$(dirname "$include")"
        touch "$tree/$include"
        printf '#include "%s"\n' "$include" >"$tree/$file"
        echo "$file $include $verdict"
    done
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

written=$(write_cases all)
output=$("$check" "$tree" 2>&1)
status=$?
[ $status -ne 0 ] || fail "a tree with climbing includes passed: $output"
while read -r file include verdict; do
    if [ "$verdict" = refused ]; then
        grep -qF "$file:1: includes \"$include\"" <<<"$output" || fail "$file including $include is not refused by name"
    else
        ! grep -qF "$file:" <<<"$output" || fail "$file including $include is refused"
    fi
done <<<"$written"

rm -rf "${tree:?}"/*
write_cases allowed >/dev/null
output=$("$check" "$tree" 2>&1) || fail "a tree of allowed includes failed: $output"

[ $failures -eq 0 ] && echo "check-layers: every case as expected"
exit $((failures > 0))
