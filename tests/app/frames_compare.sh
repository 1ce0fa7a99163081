#!/usr/bin/env bash
# frames_compare.sh EXPECTED < ACTUAL: the output of `frame_checksums --disc` on another drawing
# backend against the Linux build's. Every line must be the same but for one thing: in palette
# mode the pick reads the palette's pixel under the pointer, and where that pixel lies on the
# border of two sectors of the outer ring a backend's own fill rule may give it to the other
# sector (GDI+ under Wine does, at four of the script's points), one grey level away. So a
# palette line may show a colour and read-outs one level off in each channel; nothing else.
set -uo pipefail
expected=$1
exec 3<"$expected"

# Whether two values of a read-out (decimal, or six hexadecimal digits) are at most one level apart.
near() {   # GOT WANT HEX?
    local got=$1 want=$2 k d
    if [ "$3" = hex ]; then
        for k in 0 2 4; do
            d=$(( 16#${got:k:2} - 16#${want:k:2} ))
            [ "${d#-}" -le 1 ] || return 1
        done
    else
        d=$((got - want))
        [ "${d#-}" -le 1 ] || return 1
    fi
}

# The columns of a palette line that may be one level off: the colour and the four read-outs.
palette_near() {   # GOT WANT
    local -a g w
    read -ra g <<<"$1"
    read -ra w <<<"$2"
    [ ${#g[@]} = ${#w[@]} ] || return 1
    local i c=-1
    for i in "${!w[@]}"; do [ "${w[$i]}" = colour ] && c=$i; done
    [ "$c" -ge 0 ] && [ "${w[$((c - 1))]}" = palette ] && [ "${g[$((c - 1))]}" = palette ] || return 1
    for i in "${!w[@]}"; do
        [ "${g[$i]}" = "${w[$i]}" ] && continue
        case $((i - c)) in
            1 | 6) near "${g[$i]}" "${w[$i]}" hex || return 1 ;;
            3 | 4 | 5) near "${g[$i]}" "${w[$i]}" dec || return 1 ;;
            *) return 1 ;;
        esac
    done
}

n=0 bad=0 off=0
while IFS= read -r got; do
    got=${got%$'\r'}
    n=$((n + 1))
    if ! IFS= read -r want <&3; then
        echo "line $n: more lines than $expected"
        exit 1
    fi
    [ "$got" = "$want" ] && continue
    if palette_near "$got" "$want"; then
        off=$((off + 1))
        continue
    fi
    printf 'line %d differs:\n  expected %s\n  got      %s\n' "$n" "$want" "$got"
    bad=1
done
IFS= read -r want <&3 && { echo "fewer lines than $expected"; exit 1; }
[ "$bad" = 0 ] || exit 1
echo "$n lines as on Linux; $off palette picks one grey level off at a sector's border"
