# The Debian archive this machine's apt already takes its packages from, for a
# script that needs one (debootstrap): the project names no archive of its own.
# Sourced by the scripts that need it; defines apt_sources_mirror.
#
#   apt_sources_mirror [apt folder] [release]
#
# Prints the address (URI) of the first enabled "deb" entry with the component
# "main" for the release (default bookworm); when there is none, of the first
# such entry for any plain release name (a Debian archive holds every current
# release; "-updates", "-security" and "/updates" are parts of one, not one).
# Reads <apt folder>/sources.list, then the "*.list" (one-line form: deb
# [options] URI suite components) and "*.sources" files (deb822 form: Types,
# URIs, Suites, Components, Enabled) of <apt folder>/sources.list.d in the
# order of their names, as apt does; default folder /etc/apt. A "cdrom:" entry
# is no archive. Prints nothing and returns 1 when no entry fits.

# One line "URI suite components..." for every deb entry of one file.
apt_sources_entries() {
  local file=$1
  case $file in
  *.sources)
    awk '
      function flush(   nu, ns, u, s, uris, suites) {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          nu = split(uris_, uris, " "); ns = split(suites_, suites, " ")
          for (u = 1; u <= nu; u++)
            for (s = 1; s <= ns; s++)
              print uris[u], suites[s], components
        }
        types = uris_ = suites_ = components = enabled = ""; field = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {
        # A continuation line belongs to the field above it.
        value = $0; gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (field == "types") types = types " " value
        else if (field == "uris") uris_ = uris_ " " value
        else if (field == "suites") suites_ = suites_ " " value
        else if (field == "components") components = components " " value
        next
      }
      {
        colon = index($0, ":")
        if (colon == 0) next
        field = tolower(substr($0, 1, colon - 1))
        value = substr($0, colon + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (field == "types") types = value
        else if (field == "uris") uris_ = value
        else if (field == "suites") suites_ = value
        else if (field == "components") components = value
        else if (field == "enabled") enabled = value
      }
      END { flush() }
    ' "$file"
    ;;
  *)
    awk '
      { sub(/#.*/, "") }
      $1 != "deb" { next }
      {
        at = 2
        # Options in brackets: "[arch=amd64 signed-by=...]".
        if (substr($at, 1, 1) == "[") {
          while (at <= NF && substr($at, length($at), 1) != "]") at++
          at++
        }
        if (at + 1 > NF) next
        line = $at " " $(at + 1)
        for (c = at + 2; c <= NF; c++) line = line " " $c
        print line
      }
    ' "$file"
    ;;
  esac
}

apt_sources_mirror() {
  local folder=${1:-/etc/apt} release=${2:-bookworm}
  local files=() file
  [[ -f $folder/sources.list ]] && files+=("$folder/sources.list")
  for file in "$folder"/sources.list.d/*; do
    case $file in
    *.list | *.sources) [[ -f $file ]] && files+=("$file") ;;
    esac
  done
  ((${#files[@]})) || return 1
  local entries
  entries=$(for file in "${files[@]}"; do apt_sources_entries "$file"; done)
  awk -v release="$release" '
    $1 ~ /^cdrom:/ { next }
    {
      main = 0
      for (c = 3; c <= NF; c++) if ($c == "main") main = 1
      if (!main) next
      if ($2 == release && same == "") same = $1
      if ($2 ~ /^[a-z]+$/ && plain == "") plain = $1
    }
    END {
      if (same != "") { print same; exit 0 }
      if (plain != "") { print plain; exit 0 }
      exit 1
    }
  ' <<<"$entries"
}
