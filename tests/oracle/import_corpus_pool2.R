# R's part of the import corpus's second pool: random small tables whose
# texts hold quotes, blanks at their ends, numerals, NA, tabs and line
# breaks, written by every R writer with LF, CR LF and lone-CR line ends in
# UTF-8, Latin-1 and UTF-16LE, each read back with R's matching reader.
#
#   Rscript import_corpus_pool2.R OUT_DIR FRAGMENT.json [SEED]
#
# writes the files into OUT_DIR and, into FRAGMENT.json, for each file the
# call that wrote it and the table R wrote: its column names, its row names
# when the writer wrote them, every value as text (as.character; NA as null),
# and which fields the writer quoted ("texts": the texts, names and row names
# but not NA; "none": no field). Every file is read back with the reader that
# matches its writer and must give the same table, else the script stops.
# The seed is 20261219 unless given. Run it under a UTF-8 locale
# (LC_ALL=C.UTF-8); import_corpus_pool2.py does both.
#
# R 4.2.2 Patched (2022-11-10 r83330), base R only, Debian r-base-core.

args <- commandArgs(trailingOnly = TRUE)
out_dir <- args[1]
fragment <- args[2]
seed <- if (length(args) >= 3) as.integer(args[3]) else 20261219L

set.seed(seed)

# ---- The writers ----------------------------------------------------------

# The line ends: R's eol argument writes them after every record (a line
# break inside a quoted text stays the LF it is).
eols <- list(lf = list(id = "lf", eol = "\n", call = ""),
             crlf = list(id = "crlf", eol = "\r\n", call = ", eol = \"\\r\\n\""),
             cr = list(id = "cr", eol = "\r", call = ", eol = \"\\r\""))
# The encodings: fileEncoding converts the UTF-8 texts on writing and back on
# reading. R writes UTF-16LE without a byte-order mark.
encodings <- list(utf8 = list(id = "utf8", enc = "UTF-8", call = ""),
                  latin1 = list(id = "latin1", enc = "latin1", call = ", fileEncoding = \"latin1\""),
                  utf16le = list(id = "utf16le", enc = "UTF-16LE", call = ", fileEncoding = \"UTF-16LE\""))

# The reader of a writer's files. write.csv and write.csv2 name the column of
# row names with an empty text, which read.csv takes for row names when told
# so; write.table writes no name for it, which every read.* takes for row names.
rd <- function(reader, corner, ...) {
    function(f, rn, enc, extra = list()) {
        opts <- c(list(f, check.names = FALSE, stringsAsFactors = FALSE, fileEncoding = enc, ...), extra)
        if (rn && corner)
            opts$row.names <- 1
        do.call(reader, opts)
    }
}

# can: what the writer's files can hold so that its reader reads them back:
# quote (a double quote inside a text), tab and lf (inside a text), na (R's
# NA in a text column, written bare).
writer <- function(id, ext, call, write, read, reader, quotes, can) {
    list(id = id, ext = ext, call = call, write = write, read = read, reader = reader, quotes = quotes, can = can)
}

all_can <- c("quote", "tab", "lf", "na")
writers <- list(
    # qmethod = "double": a quote inside a text is doubled.
    writer("csv", "csv", "write.csv(d, f%s)",
           function(d, f, rn, eol, enc) write.csv(d, f, row.names = rn, eol = eol, fileEncoding = enc),
           rd(read.csv, TRUE), "read.csv", "texts", all_can),
    writer("csv2", "csv", "write.csv2(d, f%s)",
           function(d, f, rn, eol, enc) write.csv2(d, f, row.names = rn, eol = eol, fileEncoding = enc),
           rd(read.csv2, TRUE), "read.csv2", "texts", all_can),
    # write.table's default qmethod = "escape": a quote inside a text is
    # written \", which read.table reads back under its blank separator only.
    writer("table_blank", "txt", "write.table(d, f%s)",
           function(d, f, rn, eol, enc) write.table(d, f, row.names = rn, eol = eol, fileEncoding = enc),
           rd(read.table, FALSE, header = TRUE), "read.table(header = TRUE)", "texts", all_can),
    writer("table_tab", "txt", "write.table(d, f, sep = \"\\t\", qmethod = \"double\"%s)",
           function(d, f, rn, eol, enc) write.table(d, f, sep = "\t", qmethod = "double", row.names = rn, eol = eol,
                                                     fileEncoding = enc),
           rd(read.delim, FALSE), "read.delim", "texts", all_can),
    # The tab separator with the default escapes: texts without quotes (R's
    # readers do not read \" back under the tab).
    writer("table_tab_escape", "txt", "write.table(d, f, sep = \"\\t\"%s)",
           function(d, f, rn, eol, enc) write.table(d, f, sep = "\t", row.names = rn, eol = eol, fileEncoding = enc),
           rd(read.delim, FALSE), "read.delim", "texts", c("tab", "lf", "na")),
    writer("table_semicolon", "txt", "write.table(d, f, sep = \";\", dec = \",\", qmethod = \"double\"%s)",
           function(d, f, rn, eol, enc) write.table(d, f, sep = ";", dec = ",", qmethod = "double", row.names = rn,
                                                     eol = eol, fileEncoding = enc),
           rd(read.table, FALSE, header = TRUE, sep = ";", dec = ","),
           "read.table(header = TRUE, sep = \";\", dec = \",\")", "texts", all_can),
    # Unquoted: no tab or line break inside a text.
    writer("table_tab_unquoted", "txt", "write.table(d, f, sep = \"\\t\", quote = FALSE%s)",
           function(d, f, rn, eol, enc) write.table(d, f, sep = "\t", quote = FALSE, row.names = rn, eol = eol,
                                                     fileEncoding = enc),
           rd(read.delim, FALSE, quote = ""), "read.delim(quote = \"\")", "none", c("quote", "na"))
)
by_id <- setNames(writers, vapply(writers, function(w) w$id, ""))

# ---- The tables -----------------------------------------------------------

# Names with blanks and commas in them; Latin-1 files take the Latin-1 ones.
angle_names <- list(utf8 = c("Dir", "Heading", "Wind dir", "Dir, deg", "\u039a\u03b1\u03c4\u03b5\u03cd\u03b8\u03c5\u03bd\u03c3\u03b7",
                             "\u041d\u0430\u043f\u0440\u0430\u0432\u043b\u0435\u043d\u0438\u0435", "Richtung"),
                    latin1 = c("Dir", "Heading", "Wind dir", "Dir, deg", "Richtung", "Azimut \u00b0", "Cap \u00e0 suivre"))
decimal_names <- list(utf8 = c("Speed", "Temp", "Change, m", "\u0394x", "\u0421\u043a\u043e\u0440\u043e\u0441\u0442\u044c",
                               "H\u00f6he"),
                      latin1 = c("Speed", "Temp", "Change, m", "H\u00f6he", "Temp\u00e9rature", "Gr\u00f6\u00dfe"))
text_names <- list(utf8 = c("Site", "Note", "Place name", "Observer", "\u03a4\u03cc\u03c0\u03bf\u03c2", "\u041c\u0435\u0441\u0442\u043e",
                            "Lieu dit"),
                   latin1 = c("Site", "Note", "Place name", "Observer", "Lieu dit", "Fundst\u00e4tte", "Se\u00f1al"))

# Words without digits, apostrophes or "#", none a compass point, day or
# month name, TRUE or FALSE: texts that stay texts in every reader. Latin-1
# files take Latin-1 letters only (none of 0x80-0x9F).
words <- list(utf8 = c("North", "South", "Alder", "Birch", "Harbour", "Cliff", "Meadow", "Ridge", "Lake side",
                       "\u039a\u03c1\u03ae\u03c4\u03b7", "\u039d\u03cc\u03c4\u03bf\u03c2", "\u0421\u0435\u0432\u0435\u0440",
                       "\u041e\u0437\u0435\u0440\u043e", "Gen\u00e8ve", "M\u00fchle"),
              latin1 = c("North", "South", "Alder", "Birch", "Harbour", "Cliff", "Meadow", "Ridge", "Lake side",
                         "Gen\u00e8ve", "M\u00fchle", "Stra\u00dfe", "Ni\u00f1o bay", "\u00c6r\u00f8", "Caf\u00e9"))
tails <- c(", bay", "; cape", " shore")
# Numbers kept as texts.
numerals <- c("007", "1e3", "0042", "2.50")

# One text with the features the writer can hold; first: a plain word (the
# first case of a text column, which keeps the column a text column whatever
# the other cases hold).
random_text <- function(w, enc, first) {
    pool <- words[[enc]]
    x <- sample(pool, 1)
    if (first) return(x)
    r <- runif(1)
    can <- w$can
    if (r < 0.20) return(paste0(x, sample(tails, 1)))
    if (r < 0.30) return(sample(c(paste0("  ", x), paste0(x, "  "), paste0(" ", x, " ")), 1))
    if (r < 0.40) return(sample(numerals, 1))
    if (r < 0.48) return("")
    # A quote opening an unquoted field would open a quoted one: only
    # quoting writers begin a text with one.
    if (r < 0.56 && "quote" %in% can)
        return(sample(c(paste0(x, " \"", sample(pool, 1), "\""), "6\" gauge",
                        if (w$quotes == "texts") paste0("\"", x, "\" side")), 1))
    if (r < 0.62 && "tab" %in% can) return(paste0(x, "\t", sample(pool, 1)))
    if (r < 0.68 && "lf" %in% can) return(paste0(x, "\n", sample(pool, 1)))
    if (r < 0.74 && "na" %in% can) return(NA_character_)
    x
}

random_texts <- function(n, w, enc) vapply(seq_len(n), function(i) random_text(w, enc, i == 1), "")

random_column <- function(kind, n, w, enc) {
    switch(kind,
           # Angles in [0, 360) with 0 to 2 decimals.
           angle = round(runif(n, 0, 359.99), sample(0:2, 1)),
           # Signed decimals with 1 or 2 decimals.
           decimal = round(runif(n, -90, 90), sample(1:2, 1)),
           text = random_texts(n, w, enc))
}

# The column kinds of the tables each writer gets: one text, one angle, one
# decimal, an angle before a text, two to five columns of any kind, three
# texts, a text before two angles under one name.
layouts <- list("text", "angle", "decimal", c("angle", "text"), 2, 3, 4, 5, c("text", "text", "text"),
                "text", c("text", "decimal"), "repeated")

random_table <- function(layout, w, enc) {
    repeated <- identical(layout, "repeated")
    kinds <- if (repeated) c("text", "angle", "angle")
             else if (is.numeric(layout)) sample(c("angle", "decimal", "text"), layout, replace = TRUE) else layout
    n <- sample(3:12, 1)
    repeat {
        cols <- list()
        pools <- list(angle = angle_names[[enc]], decimal = decimal_names[[enc]], text = text_names[[enc]])
        nm <- character(0)
        for (k in kinds) {
            # Now and then a name the table has already (R writes it again).
            name <- if (repeated && k == "angle" && length(nm) == 2) nm[2]
                    else if (length(nm) > 0 && runif(1) < 0.1) sample(nm, 1)
                    else sample(pools[[k]], 1)
            pools[[k]] <- setdiff(pools[[k]], name)
            nm <- c(nm, name)
            cols[[length(cols) + 1]] <- random_column(k, n, w, enc)
        }
        d <- as.data.frame(cols, col.names = paste0("V", seq_along(cols)), stringsAsFactors = FALSE)
        names(d) <- nm
        # No row without a value: every case is in the file whatever the reader.
        blank <- apply(d, 1, function(r) all(!is.na(r) & trimws(r) == ""))
        if (!any(blank)) return(d)
    }
}

# ---- The fixed tables -----------------------------------------------------

fixed_tables <- list(
    # One column of numbers with decimal commas and no ";".
    list(id = "one_decimal_comma_column", w = "csv2", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Speed = c(-12.5, 3.25, 0.75, 48.1, -0.4, 17))),
    list(id = "one_decimal_comma_column", w = "table_semicolon", rn = FALSE, eol = "crlf", enc = "utf8",
         d = data.frame(Depth = c(1.5, 22.75, 3.1, 140.2))),
    list(id = "one_decimal_comma_column", w = "csv2", rn = FALSE, eol = "cr", enc = "utf8",
         d = data.frame(Temp = c(14.2, 15.8, -1.5, 9.25, 11))),
    # One column of angles, every writer.
    list(id = "one_angle_column", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Dir = c(10.5, 200.25, 355.5, 90.75))),
    list(id = "one_angle_column", w = "table_blank", rn = FALSE, eol = "crlf", enc = "utf8",
         d = data.frame(Dir = c(10.5, 200.25, 355.5, 90.75))),
    list(id = "one_angle_column", w = "table_tab_unquoted", rn = FALSE, eol = "cr", enc = "utf8",
         d = data.frame(Dir = c(10.5, 200.25, 355.5, 90.75))),
    # R's NA in a column of numbers: within the first ten cases, after them,
    # and last of five.
    list(id = "na_in_number_column_early", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Site = c("North", "South", "Cliff", "Birch", "Ridge", "Alder"),
                        Dir = c(10.5, NA, 355.5, 90.75, 120, 45.25), check.names = FALSE)),
    list(id = "na_in_number_column_late", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Site = rep(c("North", "South", "Cliff"), 4),
                        Dir = c(10.5, 20, 355.5, 90.75, 120, 45.25, 300, 12, 18.5, 270, 80, NA))),
    list(id = "na_last_of_five", w = "table_tab", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Site = c("North", "South", "Cliff", "Birch", "Ridge"), Dir = c(10.5, 20, 355.5, 90.75, NA))),
    # A text column of numerals alone, as R quotes them.
    list(id = "numeral_texts_only", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Site = c("North", "South", "Cliff", "Birch"), Code = c("007", "012", "045", "360")),
         read = list(colClasses = "character"), read_call = ", colClasses = \"character\""),
    # Quotes inside texts in every quoting.
    list(id = "quotes_in_texts", w = "table_blank", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Note = c("the \"old\" pier", "6\" gauge", "\"North\" side", "plain"), Dir = c(10, 20, 30, 40))),
    list(id = "quotes_in_texts", w = "table_blank", rn = TRUE, eol = "crlf", enc = "latin1",
         d = data.frame(Note = c("le \"vieux\" caf\u00e9", "6\" gauge", "\"Nord\" c\u00f4t\u00e9", "plain"),
                        Dir = c(10, 20, 30, 40))),
    list(id = "quotes_in_texts", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = data.frame(Note = c("the \"old\" pier", "6\" gauge", "\"North\" side", "plain"), Dir = c(10, 20, 30, 40))),
    # Repeated names.
    list(id = "repeated_names", w = "csv", rn = FALSE, eol = "lf", enc = "utf8",
         d = setNames(data.frame(c(10, 20, 30), c(1.5, 2.5, 3.5), c("North", "South", "Cliff")),
                      c("Dir", "Dir", "Site"))),
    list(id = "repeated_names", w = "table_tab", rn = TRUE, eol = "lf", enc = "utf8",
         d = setNames(data.frame(c(10, 20, 30), c(1.5, 2.5, 3.5), c("North", "South", "Cliff")),
                      c("Dir", "Dir", "Site")))
)

# ---- One-column lists of texts that hold a ";" or a tab -------------------

# write.table(quote = FALSE) writes one column with no separator at all, so
# that its texts may hold a ";" or a tab; read.csv(quote = "") reads them
# back (none holds a comma).
list_tables <- list(
    list(id = "texts_semicolon", d = data.frame(Site = c("North; bay", "South", "Cliff; east", "Birch", "Ridge"))),
    list(id = "texts_semicolon_tight", d = data.frame(Code = c("N;E", "Ridge", "calm;dry", "Birch", "S;W;S"))),
    list(id = "texts_tab", d = data.frame(Site = c("North", "South\tbay", "Cliff", "Birch\teast", "Ridge"))),
    list(id = "texts_semicolon_tab", d = data.frame(Note = c("calm", "gusty; rain", "fog\tlow", "clear", "calm")))
)

# ---- Writing and reading back ---------------------------------------------

jstr <- function(s) {
    out <- vapply(s, function(x) {
        if (is.na(x)) return("null")
        x <- enc2utf8(as.character(x))
        x <- gsub("\\", "\\\\", x, fixed = TRUE)
        x <- gsub("\"", "\\\"", x, fixed = TRUE)
        x <- gsub("\n", "\\n", x, fixed = TRUE)
        x <- gsub("\r", "\\r", x, fixed = TRUE)
        x <- gsub("\t", "\\t", x, fixed = TRUE)
        paste0("\"", x, "\"")
    }, "", USE.NAMES = FALSE)
    out
}
jlist <- function(x) paste0("[", paste(x, collapse = ", "), "]")

value_text <- function(x) if (is.numeric(x)) ifelse(is.na(x), NA, as.character(x)) else x

# The same table: names, row names, numbers as numbers, texts exactly, NA as NA.
same_table <- function(a, b, rn) {
    if (!identical(names(a), names(b)) || nrow(a) != nrow(b)) return(FALSE)
    if (rn && !identical(rownames(a), rownames(b))) return(FALSE)
    for (i in seq_along(a)) {
        x <- a[[i]]; y <- b[[i]]
        if (all(is.na(x)) && all(is.na(y))) next
        if (is.numeric(x) != is.numeric(y)) return(FALSE)
        if (is.numeric(x) && !isTRUE(all.equal(as.numeric(x), as.numeric(y), tolerance = 0))) return(FALSE)
        if (!is.numeric(x) && !identical(x, y)) return(FALSE)
    }
    TRUE
}

entries <- character(0)
add_entry <- function(file, made_by, writer_id, quotes, eol, enc, d, rn) {
    cols <- vapply(seq_along(d), function(i) {
        kind <- if (is.numeric(d[[i]])) "number" else "text"
        sprintf("{\"name\": %s, \"kind\": \"%s\", \"values\": %s}", jstr(names(d)[i]), kind,
                jlist(jstr(value_text(d[[i]]))))
    }, "")
    fields <- c(sprintf("\"file\": %s", jstr(file)), sprintf("\"made_by\": %s", jstr(made_by)),
                sprintf("\"writer\": %s", jstr(writer_id)), sprintf("\"quotes\": %s", jstr(quotes)),
                sprintf("\"line_end\": %s", jstr(eol)), sprintf("\"encoding\": %s", jstr(enc)))
    if (rn) fields <- c(fields, sprintf("\"row_names\": %s", jlist(jstr(rownames(d)))))
    fields <- c(fields, sprintf("\"columns\": %s", jlist(cols)))
    entries <<- c(entries, paste0("{", paste(fields, collapse = ", "), "}"))
}

write_one <- function(file, w, d, rn, eol, enc, read = list(), read_call = "") {
    path <- file.path(out_dir, file)
    w$write(d, path, rn, eol$eol, enc$enc)
    back <- w$read(path, rn, enc$enc, read)
    if (!same_table(d, back, rn)) stop("R reads ", file, " otherwise than it wrote it")
    call <- sprintf(w$call, paste0(if (rn) "" else ", row.names = FALSE", eol$call, enc$call))
    add_entry(file, paste0("R ", call, ", read back by ", w$reader, read_call), w$id, w$quotes, eol$id, enc$id, d, rn)
}

# Each writer's twelve tables take the row names, line ends and encodings in
# turn, so that every writer meets each of them.
variants <- list()
for (i in 0:11)
    variants[[i + 1]] <- list(rn = i %% 2 == 0, eol = eols[[c("lf", "crlf", "cr")[(i %% 3) + 1]]],
                              enc = encodings[[c("utf8", "latin1", "utf8", "utf16le")[(i %/% 3) + 1]]])
number <- 0
for (w in writers) {
    for (i in seq_along(layouts)) {
        number <- number + 1
        v <- variants[[i]]
        enc_pool <- if (v$enc$id == "latin1") "latin1" else "utf8"
        d <- random_table(layouts[[i]], w, enc_pool)
        file <- sprintf("r%03d_%s%s_%s_%s.%s", number, w$id, if (v$rn) "_rownames" else "", v$eol$id, v$enc$id, w$ext)
        write_one(file, w, d, v$rn, v$eol, v$enc)
    }
}
for (t in fixed_tables) {
    w <- by_id[[t$w]]
    file <- sprintf("r_%s_%s%s_%s_%s.%s", t$id, w$id, if (t$rn) "_rownames" else "", t$eol, t$enc, w$ext)
    write_one(file, w, t$d, t$rn, eols[[t$eol]], encodings[[t$enc]],
              if (is.null(t$read)) list() else t$read, if (is.null(t$read_call)) "" else t$read_call)
}
for (t in list_tables) {
    for (e in c("lf", "cr")) {
        file <- sprintf("r_%s_table_unquoted_%s.txt", t$id, e)
        path <- file.path(out_dir, file)
        write.table(t$d, path, quote = FALSE, row.names = FALSE, eol = eols[[e]]$eol, fileEncoding = "UTF-8")
        back <- read.csv(path, quote = "", check.names = FALSE, stringsAsFactors = FALSE, fileEncoding = "UTF-8")
        if (!same_table(t$d, back, FALSE)) stop("R reads ", file, " otherwise than it wrote it")
        add_entry(file, paste0("R write.table(d, f, quote = FALSE, row.names = FALSE", eols[[e]]$call,
                               "), read back by read.csv(quote = \"\")"),
                  "table_unquoted", "none", e, "utf8", t$d, FALSE)
    }
}

con <- file(fragment, open = "w", encoding = "UTF-8")
writeLines(c("[", paste(entries, collapse = ",\n"), "]"), con)
close(con)
