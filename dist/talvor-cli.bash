# bash completion for talvor-cli: its options, their fixed values, and drawings.
_talvor_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --entities)
            COMPREPLY=($(compgen -W "all line lwpolyline polyline arc circle ellipse spline" -- "$cur"))
            return ;;
        --holes)
            COMPREPLY=($(compgen -W "bridge skip" -- "$cur"))
            return ;;
        --shared-cuts)
            COMPREPLY=($(compgen -W "avoid ignore" -- "$cur"))
            return ;;
        --rule)
            COMPREPLY=($(compgen -W "length size" -- "$cur"))
            return ;;
        --units)
            COMPREPLY=($(compgen -W "mm in" -- "$cur"))
            return ;;
        --drawing-units)
            COMPREPLY=($(compgen -W "mm cm m km um nm in ft yd mi mil uin" -- "$cur"))
            return ;;
        --plan)
            COMPREPLY=($(compgen -W "auto" -- "$cur") $(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --preset|--save-plan)
            COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        -o|--output-dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --report)
            COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --preview)
            COMPREPLY=($(compgen -f -X '!*.svg' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --width|--thresholds|--edge|--join-tolerance|--kerf|--spacing|--min-length|--corner-clearance|\
        --corner-angle|--layers|--exclude-layers|--suffix|-j|--jobs|--sizes|--hole-sizes)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--width --thresholds --edge --entities --contours --join-tolerance --kerf
            --spacing --min-length --corner-clearance --corner-angle --holes --blocks --layers --exclude-layers
            --report --preview --preview-all --dry-run --verbose --quiet --json --output-dir --suffix
            --recursive --jobs --help --version --units --drawing-units --preset --plan --save-plan
            --strict-plan --shared-cuts --force --rule --sizes --hole-sizes" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -X '!*.@(dxf|DXF)' -- "$cur") $(compgen -d -- "$cur"))
}
complete -o filenames -F _talvor_cli talvor-cli
