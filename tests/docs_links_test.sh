#!/usr/bin/env bash
# The README and docs/ name what is there: every relative link leads to a
# file or folder of the repository, and to one of its headings when it names
# one (#anchor, as GitHub makes them); every repository path they quote
# (`src/...`, `win32/...`, `./test.sh`) exists, or as a pattern (`data/man/*.6`)
# matches something. A path with the placeholder NAME in it (`win32/NAME/`)
# stands for any and is left alone.
#
#   tests/docs_links_test.sh PROJECT_ROOT
set -u
root=$1
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/shell_check.sh"
cd "$root" || fail_now "no project at $root"

# The anchors of a Markdown file's headings: lower case, every character but
# letters, digits, spaces, - and _ dropped, spaces made -.
anchors() {
    sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' |
        sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

# Whether a quoted path exists: a file or folder, or a pattern that matches.
path_exists() {
    case "$1" in
    *'*'*) compgen -G "$1" >/dev/null ;;
    *) [ -e "$1" ] ;;
    esac
}

docs=(README.md docs/*.md)
[ -f README.md ] || fail_now "no README.md in $root"
links=0 paths=0
for doc in "${docs[@]}"; do
    base=$(dirname "$doc")
    # Links: ](target), where the target is not an address of the web.
    while IFS= read -r target; do
        case "$target" in
        http://* | https://* | mailto:*) continue ;;
        esac
        links=$((links + 1))
        file=${target%%#*} anchor=
        [ "$file" = "$target" ] || anchor=${target#*#}
        if [ -z "$file" ]; then
            file=$doc
        else
            file=$base/$file
        fi
        if [ ! -e "$file" ]; then
            fail "$doc links to $target, which is not there"
        elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
            fail "$doc links to $target: ${file#./} has no heading #$anchor"
        fi
    done < <(grep -o '](\([^)]*\))' "$doc" | sed 's/^](//; s/)$//')

    # Quoted paths of the repository: a folder of it and more, or a command
    # at its root (./test.sh).
    while IFS= read -r quoted; do
        case "$quoted" in
        *NAME* | *...*) continue ;;
        esac
        path=${quoted%% *}
        paths=$((paths + 1))
        path_exists "$path" || fail "$doc names $quoted, which is not there"
    done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' |
        grep -E '^(\./[A-Za-z0-9_.-]+\.sh( .*)?|(src|win32|web|tests|scripts|data|cmake|bench|docs)/[^ ]*)$')
done

[ "$links" -gt 5 ] && [ "$paths" -gt 20 ] ||
    fail "found only $links links and $paths paths in ${docs[*]}: is the search still right?"
[ "$failures" -ne 0 ] || echo "$links links and $paths paths in ${#docs[@]} documents, each there"
finish
