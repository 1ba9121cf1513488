#!/usr/bin/env bash
# Puts PNG images into one Windows icon file (.ico), in the order given:
#
#   cmake/windows-icon.sh OUTPUT.ico IMAGE.png...
#
# The icon file is a 6-byte header (reserved 0, type 1 for icons, the number
# of images), one 16-byte entry per image (width and height, with 0 meaning
# 256; no palette; 1 plane; 32 bits per pixel; the image's size and where it
# starts in the file), then the images. Every image is kept as PNG, which
# Windows reads at every size since Windows Vista. All numbers are
# little-endian. Run by cmake/WindowsRelease.cmake at build time.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 OUTPUT.ico IMAGE.png..." >&2
    exit 2
fi
output=$1
shift

# The bytes of the number $2 as a printf format: $1 bytes, little-endian.
le() {
    local count=$1 value=$2 i format=
    for ((i = 0; i < count; i++)); do
        format+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255)))
    done
    echo "$format"
}

# A PNG's width or height: the big-endian number at byte $2 of its header.
png_number() {
    local byte number=0
    for byte in $(od -An -tu1 -j "$2" -N4 "$1"); do
        number=$(((number << 8) | byte))
    done
    echo "$number"
}

header=$(le 2 0)$(le 2 1)$(le 2 $#)
entries=
offset=$((6 + 16 * $#))
for png in "$@"; do
    if [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
        echo "windows-icon: $png is no PNG image" >&2
        exit 1
    fi
    width=$(png_number "$png" 16)
    height=$(png_number "$png" 20)
    if [ "$width" -lt 1 ] || [ "$width" -gt 256 ] || [ "$height" -lt 1 ] || [ "$height" -gt 256 ]
    then
        echo "windows-icon: $png is $width x $height pixels; an icon is 1 to 256 on a side" >&2
        exit 1
    fi
    size=$(stat -c %s "$png")
    entries+=$(le 1 $((width & 255)))$(le 1 $((height & 255)))$(le 1 0)$(le 1 0)
    entries+=$(le 2 1)$(le 2 32)$(le 4 "$size")$(le 4 "$offset")
    offset=$((offset + size))
done

# Written aside and moved into place, so that a failed run leaves no icon.
{
    # shellcheck disable=SC2059 # the formats are the bytes themselves
    printf "$header$entries"
    cat "$@"
} >"$output.part"
mv "$output.part" "$output"
