#!/usr/bin/env bash
# Builds a small content folder and expects the data build to rebuild only what changed (also
# right after a run that found nothing to do), to take away what lost its source, to give the same bytes twice, to refuse a bad table and a
# dialog whose buttons do not fit it, and to write a level with its cells placed or refuse one that is empty, off the board or too wordy,
# and to let a second table of levels play with the play sets of the first.
project=$1
build="$project/scripts/content/build_data.py"
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
content="$work/content" data="$work/data" scratch="$work/scratch"

fail() { echo "$1"; status=1; }
rebuilt() { python3 "$build" "$content" "$data" "$scratch" | sed -n 's/.*, \([0-9]*\) rebuilt/\1/p'; }

mkdir -p "$content/Resources/-Spin" "$content/Sounds"
cat >"$content/Resources/-Spin/Dot.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="4" height="4" fill="#f00"/></svg>
SVG
printf 'CSequence\r\n{\r\n}\r\n' >"$content/Resources/-Spin/Properties.txt"
echo 'synth 0.05 sine 440' >"$content/Sounds/Beep.sound"
cat >"$content/Resources/tiles.table" <<'TABLE'
template: texture

name: Resources/Tile
size: 16 8
kind: band
TABLE

[ "$(rebuilt)" = 5 ] || fail "a first build does not make every file"
for file in Resources/-Spin/Dot.TGA Resources/-Spin/Properties.txt Sounds/Beep.wav Resources/Tile.TGA; do
    [ -s "$data/$file" ] || fail "no $file"
done
# A lone picture has its settings beside it as the game writes them; a sequence's frame has none.
[ "$(cat "$data/Resources/Tile.txt")" = "$(printf 'CStandAloneFrame\r\n{\r\n}\r')" ] \
    || fail "a lone picture has no settings as the game writes them"
[ ! -e "$data/Resources/-Spin/Dot.txt" ] || fail "a sequence's frame has settings of its own"
# Run-length coded, 32 bits with alpha, top row first; the clear right half is 0,0,0,0.
header=$(od -An -tu1 -j2 -N1 "$data/Resources/-Spin/Dot.TGA")$(od -An -tu1 -j16 -N2 "$data/Resources/-Spin/Dot.TGA")
[ "$(echo $header)" = "10 32 40" ] || fail "the TGA header is $header"
[ "$(rebuilt)" = 0 ] || fail "an unchanged build rebuilds"
# A source edited at once after a build that found nothing to do, keeping its size, rebuilds.
echo 'synth 0.05 sine 550' >"$content/Sounds/Beep.sound"
[ "$(rebuilt)" = 1 ] || fail "a source edited after an unchanged build is not rebuilt"
echo 'synth 0.05 sine 440' >"$content/Sounds/Beep.sound"
[ "$(rebuilt)" = 1 ] || fail "a source edited back is not rebuilt"

cp -r "$data" "$work/first"
touch -d '-1 minute' "$data/Sounds/Beep.wav"
[ "$(rebuilt)" = 1 ] || fail "a newer source rebuilds more than its file"
diff -r "$work/first" "$data" >/dev/null || fail "the same sources give other bytes"

# A file saved from the level editor is never overwritten by a rebuild: it is kept beside.
printf 'CSequence\r\n{\r\nEdited=1\r\n}\r\n' >"$data/Resources/-Spin/Properties.txt"
touch -d '-2 minutes' "$data/Resources/-Spin/Properties.txt"
rebuilt >/dev/null
grep -q "Edited=1" "$data/Resources/-Spin/Properties.txt.edited" 2>/dev/null \
    || fail "a rebuild overwrote an edited file"
cmp -s "$content/Resources/-Spin/Properties.txt" "$data/Resources/-Spin/Properties.txt" \
    || fail "an edited file was not rebuilt from its source"
rm "$data/Resources/-Spin/Properties.txt.edited"

rm "$content/Resources/tiles.table"
[ "$(rebuilt)" = 0 ] || fail "removing a table rebuilds"
[ ! -e "$data/Resources/Tile.TGA" ] && [ ! -e "$data/Resources/Tile.txt" ] \
    || fail "a file without a source stays"
# A sequence whose sources go leaves no empty folder behind, which would still name a sequence.
rm -r "$content/Resources/-Spin"
rebuilt >/dev/null
[ ! -e "$data/Resources/-Spin" ] || fail "a sequence without sources leaves its folder"

printf 'template: nothing\n\nname: x\n' >"$content/bad.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null 2>&1 && fail "a table of an unknown template builds"
rm "$content/bad.table"

# The buttons of a dialog's row share its width, so a row wider than its tablet is refused
# rather than drawn with its buttons over each other.
mkdir -p "$content/Resources"
printf 'template: button\n\nname: Button\nsize: 150 44\n' >"$content/Resources/buttons.table"
dialog() {
    printf 'template: screen\n\nscreen: S\ndialog: T | Words. | %s\n' "$1"
    printf 'choice: A | pop\nchoice: B | pop\nchoice: C | pop\n'
}
dialog "560 x 300" >"$content/screens.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null || fail "a dialog's row that fits does not build"
dialog "440 x 300" >"$content/screens.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null 2>&1 && fail "a dialog's row wider than its tablet builds"
rm "$content/screens.table" "$content/Resources/buttons.table"

# A level: its glyph's cells are written with their board positions, it names its play set by
# its place in the sorted library, and its set ends with the closing entry.
level() {
    printf 'template: level\n\nplay set: Rhombuses\ngrid: Rhombuses\n\nlevel set: S\nclosing: End\n\n'
    printf 'level: L\nset: S\nplay set: Rhombuses\ntext: %s\ntop: %s\nrow: %s\n' "$1" "$2" "$3"
}
level "Fill it" 2 ".#" >"$content/levels.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null || fail "a level does not build"
set_file="$data/Resources/LevelSets/S.VantrelKSR"
grep -q "Shape Set To Play=1" "$set_file" || fail "a level names the wrong play set"
[ "$(grep -cE '^\s*Position=' "$set_file")" = 3 ] || fail "a cell of three primitives is not written whole"
grep -q "Position=36.4,77" "$set_file" || fail "a primitive is written away from its cell"
grep -q "Name=End" "$set_file" || fail "a set lacks its closing entry"
words=$(printf 'word %.0s' $(seq 33))
for bad in "Fill it|0|#" "Fill it|2|...." "$words|2|.#" "Fill it|2|.x"; do
    IFS='|' read -r text top row <<<"$bad"
    level "$text" "$top" "$row" >"$content/levels.table"
    python3 "$build" "$content" "$data" "$scratch" >/dev/null 2>&1 && fail "a level builds: $bad"
done

# The revealed picture is drawn for each glyph, and a picture over the board picks the grid's
# primitives under its marks; the Polypons' rows overlap, so two cells over each other are
# refused there.
level "Fill it" 2 ".#" >"$content/levels.table"
printf 'glyph: Second\ntext: More\npicture: ..\npicture: #.\nreveal: waterfall\n' >>"$content/levels.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null || fail "a level of two glyphs does not build"
[ -e "$data/Resources/Glyphs/-S L 1/Picture.TGA" ] || fail "a glyph has no revealed picture"
[ -e "$data/Resources/Glyphs/-S L 2/Picture.TGA" ] || fail "a second glyph has no revealed picture"
grep -q "Next Glyph=CABFlipTransition" "$set_file" || fail "a glyph lacks its next transition"
grep -q "Reveal=CABWaterfallTransition" "$set_file" || fail "a glyph lacks its reveal"
[ "$(grep -c 'Grid Position U=' "$set_file")" -gt 20 ] || fail "a picture covers too few primitives"
printf 'template: level\n\nplay set: P\ngrid: Polypons\n\nlevel set: S\n\n' >"$content/levels.table"
printf 'level: L\nset: S\nplay set: P\ntext: Over\ntop: 2\nrow: ..#\nrow: .#.\n' >>"$content/levels.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null 2>&1 && fail "overlapping cells build"

# A table of levels that lists no play set plays with those of the main table, which alone
# writes the empty entries.
rm "$content/levels.table"
mkdir -p "$content/Resources/LevelSets"
level "Fill it" 2 ".#" >"$content/Resources/LevelSets/levels.table"
printf 'template: level\n\nlevel set: T\n\nlevel: M\nset: T\nplay set: Rhombuses\ntext: More\ntop: 2\nrow: .#\n' \
    >"$content/Resources/LevelSets/more.table"
python3 "$build" "$content" "$data" "$scratch" >/dev/null || fail "a second table of levels does not build"
grep -q "Shape Set To Play=1" "$data/Resources/LevelSets/T.VantrelKSR" ||
    fail "a second table of levels names the wrong play set"
exit $status
