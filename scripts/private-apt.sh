# shellcheck shell=bash
# A private apt configuration: the machine's Debian package sources, with
# state and downloads of its own, for fetching source packages and binary
# packages (with everything they need) without installing anything. Nothing
# of the machine's apt configuration or state is changed. Sourced by the
# scripts that fill the cache (scripts/freeglut.sh, scripts/windows-wine.sh,
# scripts/private-lintian.sh).
#
# It trusts signatures alone: the options of a source that waive them
# (trusted, allow-insecure, allow-weak, allow-downgrade-to-insecure,
# check-valid-until) are not copied, and every run refuses unsigned and
# insecure repositories and Release files past their Valid-Until, whatever
# the machine's own apt configuration allows.

# The options of a source entry that waive a signature check, as one-line
# entries ([name=value]) and stanzas (Name: value) spell them.
PRIVATE_APT_WAIVERS='trusted|allow-insecure|allow-weak|allow-downgrade-to-insecure|check-valid-until'

# copy_source_entry FILE NUMBER TYPE: the entry NUMBER of the apt sources
# file FILE (a line of a one-line .list file, or a stanza of a .sources
# file), as an entry of TYPE (deb-src or deb), without any architecture
# limit of a stanza and without the options in PRIVATE_APT_WAIVERS.
copy_source_entry() {
    local file=$1 number=$2 type=$3
    case "$file" in
    *.sources)
        # Stanzas are runs of lines between blank ones; a run of comments
        # alone is no stanza.
        awk -v want="$number" -v type="$type" -v waivers="^($PRIVATE_APT_WAIVERS):$" '
            /^[ \t]*$/ { if (content) n++; content = 0; next }
            !/^#/ && !content { content = 1; stanza = n + 1 }
            content && stanza == want {
                field = tolower($1)
                if (field == "types:") print "Types: " type
                else if (field != "architectures:" && field !~ waivers) print
            }
            END { print "" }' "$file"
        ;;
    *)
        # [a=b c=d] after the type holds the options.
        sed -n "${number}{s/^[ \t]*deb[ \t]/$type /;T;p}" "$file" |
            sed -E ":again; s/(\[([^]]*[ \t])?)($PRIVATE_APT_WAIVERS)[+-]?=[^] \t]*/\1/I; t again" |
            sed -E 's/\[[ \t]*\][ \t]*//'
        ;;
    esac
}

# debian_source_entries DIR TYPE: writes an entry of TYPE for every
# configured apt source whose archive calls itself Debian, copied from the
# machine's own entry (so that signing keys carry over): one-line entries
# to DIR/sources.list, stanzas to DIR/sources.list.d/debian.sources. apt
# names each source by file and line (one-line .list files) or by file and
# stanza (.sources files).
debian_source_entries() {
    local dir=$1 type=$2 entry file
    : >"$dir/sources.list"
    : >"$dir/sources.list.d/debian.sources"
    apt-get indextargets --format '$(ORIGIN) $(TARGET_OF) $(SOURCESENTRY)' |
        awk '$1 == "Debian" && $2 == "deb" { print $3 }' | sort -u |
        while IFS= read -r entry; do
            file=${entry%:*}
            case "$file" in
            *.sources) copy_source_entry "$file" "${entry##*:}" "$type" \
                >>"$dir/sources.list.d/debian.sources" ;;
            *) copy_source_entry "$file" "${entry##*:}" "$type" >>"$dir/sources.list" ;;
            esac
        done
}

# private_apt_setup DIR [TYPE]: an apt configuration of its own in DIR, with
# an empty package status and the machine's Debian package sources as
# entries of TYPE (deb, for binary packages, unless given). Fails when apt
# knows no Debian package source.
private_apt_setup() {
    local apt=$1
    mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial" \
        "$apt/log"
    : >"$apt/status"
    debian_source_entries "$apt" "${2:-deb}"
    cat "$apt/sources.list" "$apt/sources.list.d/debian.sources" | grep -q '^[^#]'
}

# private_apt DIR ARG...: apt-get with the configuration private_apt_setup
# made in DIR, trusting signatures alone.
private_apt() {
    local apt=$1
    shift
    apt-get -q \
        -o Dir::Etc::sourcelist="$apt/sources.list" \
        -o Dir::Etc::sourceparts="$apt/sources.list.d" \
        -o Dir::State="$apt/state" -o Dir::State::status="$apt/status" \
        -o Dir::Cache="$apt/cache" -o Dir::Log="$apt/log" \
        -o Acquire::AllowInsecureRepositories=false \
        -o Acquire::AllowWeakRepositories=false \
        -o Acquire::AllowDowngradeToInsecureRepositories=false \
        -o APT::Get::AllowUnauthenticated=false \
        -o Acquire::Check-Valid-Until=true \
        "$@"
}

# unpack_packages ARCHIVES ROOT MADE [SKIP...]: unpacks every .deb in the
# folder ARCHIVES into ROOT except those of the packages named SKIP, and
# writes a line "package NAME ARCH VERSION" for each into the file MADE.
# The documentation and translations are left out.
unpack_packages() {
    local archives=$1 root=$2 made=$3 deb name skip
    shift 3
    for deb in "$archives"/*.deb; do
        name=$(dpkg-deb -f "$deb" Package) || return 1
        for skip in "$@"; do
            [ "$name" != "$skip" ] || continue 2
        done
        dpkg -x "$deb" "$root" || return 1
        echo "package $name $(dpkg-deb -f "$deb" Architecture) $(dpkg-deb -f "$deb" Version)" >>"$made"
    done
    rm -rf "$root/usr/share/doc" "$root/usr/share/man" "$root/usr/share/locale"
}
