#!/usr/bin/env bash
# What a Windows user downloads: the release ZIP holds one folder named as
# the ZIP, with exactly the program, README.txt and the two licences, in name
# order; the program is stripped and carries its file icon at 16 to 256
# pixels, version information with the project's version and names, and its
# manifest (as invoker, Windows 7 to 11, DPI-unaware, no common controls).
#
#   tests/windows/release_test.sh ZIP VERSION
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 ZIP VERSION" >&2
    exit 2
fi
zip=$1 version=$2
top=$(basename "$zip" .zip)
case "$top" in
*-i686) triplet=i686-w64-mingw32 ;;
*-x86_64) triplet=x86_64-w64-mingw32 ;;
*) echo "release_test: $zip names no architecture" >&2; exit 2 ;;
esac
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

expected="$top/LICENSE-freeglut.txt
$top/LICENSE.txt
$top/README.txt
$top/brimblewick.exe"
listed=$(unzip -Z1 "$zip") || fail_now "$zip is no ZIP"
[ "$listed" = "$expected" ] || fail "the ZIP holds, in this order:"$'\n'"$listed"
unzip -q "$zip" -d "$dir"
exe="$dir/$top/brimblewick.exe"

# Stripped: no debug sections, no symbols.
if "$triplet-objdump" -h "$exe" | grep -q '\.debug'; then
    fail "brimblewick.exe has debug sections"
fi
if "$triplet-objdump" -f "$exe" | grep -qE 'HAS_SYMS|HAS_DEBUG'; then
    fail "brimblewick.exe has symbols"
fi

# The program's resources, as objdump lists them: one line per resource,
# "TYPE NAME OFFSET SIZE", numbers in decimal, OFFSET where its data starts
# in the file. objdump prints the resource tree depth first: a type's
# entries, each with its names, each with its languages, then the data's
# address (relative to the image base) and size.
objdump_p=$("$triplet-objdump" -p "$exe")
image_base=$((0x$(awk '$1 == "ImageBase" { print $2 }' <<<"$objdump_p")))
read -r rsrc_address rsrc_offset < <("$triplet-objdump" -h "$exe" |
    awk '$2 == ".rsrc" { print "0x" $4, "0x" $6 }')
resources=$(awk '
    /^The .rsrc Resource Directory section/ { inside = 1; next }
    inside && /^$/ { exit }
    inside && /Entry: ID: / {
        depth = match($0, /Entry/) - index($0, " ")
        id = $0; sub(/.*ID: 0x/, "", id); sub(/,.*/, "", id)
        if (depth == 3) type = id; else if (depth == 5) name = id
    }
    inside && /Leaf: Addr: / {
        split($0, f, /[:,] */)
        for (i = 1; i in f; i++) {
            if (f[i] ~ /Addr$/) address = f[i + 1]
            if (f[i] ~ /Size$/) size = f[i + 1]
        }
        print "0x" type, "0x" name, address, size
    }' <<<"$objdump_p" | while read -r type name address size; do
    echo $((type)) $((name)) $((address + image_base - rsrc_address + rsrc_offset)) $((size))
done)

# resource TYPE NAME: the data of the resource, to stdout.
resource() {
    local offset size
    read -r offset size < <(awk -v type="$1" -v name="$2" \
        '$1 == type && $2 == name { print $3, $4 }' <<<"$resources")
    [ -n "${size:-}" ] || return 1
    tail -c +$((offset + 1)) "$exe" | head -c "$size"
}

# Icons (3), the icon group (14), the version (16) and the manifest (24).
for type in 3 14 16 24; do
    grep -q "^$type " <<<"$resources" || fail "no resource of type $type"
done
# The icon group: a 6-byte header with the number of icons, then 14 bytes
# per icon, starting with its width (0 for 256) and ending with the number
# of its icon resource.
resource 14 1 >"$dir/group.bin" || fail "no icon group 1"
sizes=
count=$(od -An -tu2 -j4 -N2 "$dir/group.bin" | tr -d ' ')
for ((i = 0; i < ${count:-0}; i++)); do
    width=$(od -An -tu1 -j$((6 + 14 * i)) -N1 "$dir/group.bin" | tr -d ' ')
    icon=$(od -An -tu2 -j$((6 + 14 * i + 12)) -N2 "$dir/group.bin" | tr -d ' ')
    sizes+="$((width == 0 ? 256 : width)) "
    resource 3 "$icon" | head -c 8 | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' ||
        fail "icon $icon of the group is no PNG image"
done
[ "$sizes" = "16 24 32 48 64 256 " ] || fail "the file icon has the sizes '$sizes'"

# The version block: its texts (UTF-16, read here without the zero bytes)
# and the numbers of its fixed part, which follow the signature 0xFEEF04BD:
# the structure's version, then the file's and the product's version.
resource 16 1 >"$dir/version.bin" || fail "no version block 1"
texts=$(tr -d '\0' <"$dir/version.bin")
for pair in "ProductName:Brimblewick" "FileVersion:$version" "ProductVersion:$version" \
    "OriginalFilename:brimblewick.exe" "LegalCopyright:Copyright" "FileDescription:A"; do
    grep -qa "${pair%%:*}${pair#*:}" <<<"$texts" || fail "the version block lacks ${pair%%:*} ${pair#*:}"
done
IFS=. read -r major minor patch <<<"$version"
fixed=$(od -An -tx4 -w4 -v "$dir/version.bin" | tr -d ' ' | grep -A5 '^feef04bd$' | tr '\n' ' ')
numbers=$(printf '%08x %08x ' $(((major << 16) | minor)) $((patch << 16)))
want="feef04bd 00010000 $numbers$numbers"
[ "${fixed:0:${#want}}" = "$want" ] || fail "the fixed version part is '$fixed', not '$want'"

manifest=$(resource 24 1) || fail "no manifest 1"
for text in 'level="asInvoker"' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' \
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>false</dpiAware>'; do
    grep -qF -- "$text" <<<"$manifest" || fail "the manifest lacks $text"
done
if grep -qi 'Common-Controls' <<<"$manifest"; then
    fail "the manifest asks for the common controls"
fi
if command -v xmllint >/dev/null && ! xmllint --noout - <<<"$manifest"; then
    fail "the manifest is no well-formed XML"
fi

grep -q "^Brimblewick $version for .* Windows" "$dir/$top/README.txt" ||
    fail "README.txt does not start with the program's name and version"
grep -q $'\r$' "$dir/$top/README.txt" || fail "README.txt has no Windows line ends"
grep -q '^MIT License' "$dir/$top/LICENSE.txt" || fail "LICENSE.txt is not the game's licence"
grep -qi 'freeglut' "$dir/$top/LICENSE-freeglut.txt" || fail "LICENSE-freeglut.txt is not freeglut's"

finish
