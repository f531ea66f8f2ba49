#!/usr/bin/env bash
# Builds the Debian package from the build tree given, unpacks it with dpkg -x into a temporary root, moves
# that root (the installed tree must not depend on where it lies) and plays the installed game's autoplay
# demo from there until the bot has won a level. Fails with a line saying what a player would miss.
#
#     tests/package/installed_game.sh build/default
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# What the package ships, made by the build.
cmake --build "$build" --target spadework sounds icon >/dev/null

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/spadework_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no spadework_*.deb"
deb="${debs[0]}"

# The control fields a package manager reads.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = spadework ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
depends="$(field Depends)"
for needed in libc6 libstdc++6 libsdl2-2.0-0 libbullet libegl1 fonts-dejavu-core; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$work/unpacked"
mv "$work/unpacked" "$work/root"
root="$work/root"
exe="$root/usr/bin/spadework"
share="$root/usr/share"

[ -x "$exe" ] || fail "no executable usr/bin/spadework"
if readelf -S "$exe" | grep -q '\.debug_info'; then
  fail "usr/bin/spadework keeps its debug information"
fi
links="$(find "$root" -type l)"
[ -z "$links" ] || fail "the package holds links, which may point out of the installed tree: $links"

# Every file of the build's content folder (authored and generated), and nothing else.
(cd -P "$build/content" && find -L . -type f | sort) >"$work/built-content"
(cd "$share/spadework/content" && find . -type f | sort) >"$work/installed-content"
diff "$work/built-content" "$work/installed-content" >"$work/content.diff" ||
  { cat "$work/content.diff" >&2; fail "the installed content differs from the build's (< built, > installed)"; }

# The desktop entry starts the installed executable and shows the installed icon.
desktop="$share/applications/spadework.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Type)" = Application ] || fail "desktop entry Type is '$(entry Type)'"
[ "$(entry Categories)" = "Game;" ] || fail "desktop entry Categories is '$(entry Categories)'"
exec_name="$(entry Exec | cut -d' ' -f1)"
[ -x "$root/usr/bin/$exec_name" ] || fail "desktop entry runs '$exec_name', which the package lacks"
icon="$share/icons/hicolor/256x256/apps/$(entry Icon).png"
[ -f "$icon" ] || fail "desktop entry's icon '$(entry Icon)' is not at ${icon#"$root"}"
# A PNG's signature, then the IHDR chunk's width and height (big-endian) at bytes 16..23.
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 1 0 0 0 1 0" ] || fail "the icon is not 256×256"

# The installed game plays: with a fresh home and data folder, nothing of the build tree in reach, the bot
# wins the first level. The installed tree is left as it was.
(cd "$root" && find . -printf '%p %s %T@\n' | sort) >"$work/tree-before"
mkdir "$work/home"
status=0
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/data" \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 600 "$exe" --headless --autoplay --autoplay-levels 1 --seed 1 \
  >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
show() { cat "$work/stdout" "$work/stderr" >&2; }
[ "$status" -eq 0 ] || { show; fail "the installed game exited with $status"; }
grep -q '^level 1 won:' "$work/stdout" || { show; fail "the bot did not win level 1"; }
grep -q '^autoplay: 1 level won' "$work/stdout" || { show; fail "the demo's summary is not one level won"; }
if grep -q '\[error\]' "$work/stderr"; then
  show
  fail "the installed game logged errors"
fi
ls "$work/data/spadework/SaveData/"* >/dev/null 2>&1 || fail "no save in the player's data folder"

# Started from a terminal, the installed game shows the player's layout too: no development panel.
screens="$(printf 'frames 30\nget screens\n' |
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/data" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$exe" --script - 2>/dev/null | tail -1)"
[[ "$screens" == *'"screens"'* ]] || fail "get screens gave no answer: $screens"
if [[ "$screens" =~ \"name\":\"DebugScreen\"[^}]*\"active\":true ]]; then
  fail "the installed game shows the development panel (DebugScreen is active)"
fi
(cd "$root" && find . -printf '%p %s %T@\n' | sort) >"$work/tree-after"
diff "$work/tree-before" "$work/tree-after" >"$work/tree.diff" ||
  { cat "$work/tree.diff" >&2; fail "the game wrote into its installed tree"; }
grep '^level 1 won:' "$work/stdout"
