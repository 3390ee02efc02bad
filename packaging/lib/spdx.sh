# shellcheck shell=bash
# SPDX licence expressions for bash scripts: source this file. Their terms
# are split at the top-level ANDs; packaging/licences.txt gives each
# licence's name in Debian's copyright format.
spdx_table=$(dirname "${BASH_SOURCE[0]}")/../licences.txt

# The terms of the expressions on standard input, one a line, each once and
# sorted; a term with an OR keeps its parentheses.
terms() {
    awk '{
        depth = 0; term = ""; n = split($0, word, " ")
        for (i = 1; i <= n; i++) {
            w = word[i]
            if (w == "AND" && depth == 0) { print term; term = ""; continue }
            term = term (term == "" ? "" : " ") w
            depth += gsub(/\(/, "(", w) - gsub(/\)/, ")", w)
        }
        if (term != "") print term
    }' | sed -E 's/^\((.*)\)$/\1/' | awk '!seen[$0]++' | sort |
        sed -E 's/^(.* OR .*)$/(\1)/'
}
# Terms as one expression.
joined() {
    terms | paste -sd'\t' - | sed 's/\t/ AND /g'
}

# An SPDX expression in Debian's copyright format: its names, "and", "or",
# "with ... exception"; a term with an "or" is set off by commas.
dep5() {
    awk -v table="$spdx_table" '
        BEGIN { while ((getline line < table) > 0) { split(line, f, /[ \t]+/); if (f[1] == "text") name[f[2]] = f[3] } }
        {
            n = split($0, word, " "); out = ""; comma = $0 ~ / OR /
            for (i = 1; i <= n; i++) {
                w = word[i]; gsub(/[()]/, "", w)
                if (w == "AND") w = comma ? ", and" : " and"
                else if (w == "OR") w = " or"
                else if (w == "WITH") { i++; e = word[i]; gsub(/[()]/, "", e); w = " with " (e in name ? name[e] : e) " exception" }
                else w = (out == "" ? "" : " ") (w in name ? name[w] : w)
                out = out w
            }
            gsub(/  +/, " ", out); sub(/^ /, "", out); print out
        }'
}
