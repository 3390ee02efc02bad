# shellcheck shell=sh
# The table of platforms for shell scripts, sh and bash alike: source this
# file, then `platforms FIELD...` prints a line for each platform of
# platforms.txt with the named fields in that order, separated by spaces.
# A table line with a missing field, a field beyond the table's columns or a
# toolchain file that does not exist stops it with one line naming the
# platform and the field. PLATFORMS_TABLE names another table.
platforms() {
    awk -v want="$*" -v root="$(dirname "${PLATFORMS_TABLE:-platforms.txt}")" '
        function fail(message) {
            print "platforms.txt: " message > "/dev/stderr"
            failed = 1
            exit 1
        }
        /^#/ || NF == 0 { next }
        !header {
            for (i = 1; i <= NF; i++)
                column[$i] = i
            columns = NF
            header = 1
            n = split(want, fields, " ")
            for (i = 1; i <= n; i++)
                if (!(fields[i] in column))
                    fail("no column " fields[i])
            next
        }
        {
            if (NF < columns)
                fail($1 ": no field " header_name(NF + 1))
            if (NF > columns)
                fail($1 ": a field beyond the columns: " $(columns + 1))
            toolchain = $column["toolchain"]
            if (toolchain != "-" && system("test -f \"" root "/" toolchain "\"") != 0)
                fail($1 ": toolchain " toolchain " does not exist")
            line = ""
            for (i = 1; i <= n; i++)
                line = line (i > 1 ? " " : "") $column[fields[i]]
            lines[++count] = line
        }
        function header_name(i,    name) {
            for (name in column)
                if (column[name] == i)
                    return name
        }
        END {
            if (failed)
                exit 1
            if (!header)
                fail("no header line")
            for (i = 1; i <= count; i++)
                print lines[i]
        }
    ' "${PLATFORMS_TABLE:-platforms.txt}"
}
