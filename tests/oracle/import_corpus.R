# R's part of the import corpus: random small tables written by every R
# writer and shape a user meets, each read back with R's matching reader.
#
#   Rscript import_corpus.R OUT_DIR FRAGMENT.json [SEED]
#
# writes the files into OUT_DIR and, into FRAGMENT.json, for each file the
# call that wrote it and the table it holds (the data frame R wrote: its
# column names, its row names when the writer wrote them, every value as
# text). Every file is read back with the reader that matches its writer
# (read.csv, read.csv2, read.table, read.delim) and must give the same
# table, else the script stops. The seed is 20261218 unless given. Run it
# under a UTF-8 locale (LC_ALL=C.UTF-8); import_corpus.py does both.
#
# R 4.2.2 Patched (2022-11-10 r83330), base R only, Debian r-base-core.

args <- commandArgs(trailingOnly = TRUE)
out_dir <- args[1]
fragment <- args[2]
seed <- if (length(args) >= 3) as.integer(args[3]) else 20261218L

set.seed(seed)

# ---- The writers ----------------------------------------------------------

# The reader of a writer's files. write.csv and write.csv2 name the column of
# row names with an empty text, which read.csv takes for row names when told
# so; write.table writes no name for it, which every read.* takes for row names.
rd <- function(reader, corner, ...) {
    function(f, rn) {
        opts <- list(f, check.names = FALSE, stringsAsFactors = FALSE, fileEncoding = "UTF-8", ...)
        if (rn && corner)
            opts$row.names <- 1
        do.call(reader, opts)
    }
}

writer <- function(id, ext, call, write, read, sep, dec, quoted) {
    list(id = id, ext = ext, call = call, write = write, read = read, sep = sep, dec = dec, quoted = quoted)
}

writers <- list(
    writer("csv", "csv", "write.csv(d, f%s)",
           function(d, f, rn) write.csv(d, f, row.names = rn, fileEncoding = "UTF-8"),
           rd(read.csv, TRUE), ",", ".", TRUE),
    writer("csv2", "csv", "write.csv2(d, f%s)",
           function(d, f, rn) write.csv2(d, f, row.names = rn, fileEncoding = "UTF-8"),
           rd(read.csv2, TRUE), ";", ",", TRUE),
    writer("table_blank", "txt", "write.table(d, f%s)",
           function(d, f, rn) write.table(d, f, row.names = rn, fileEncoding = "UTF-8"),
           rd(read.table, FALSE, header = TRUE), " ", ".", TRUE),
    writer("table_tab", "txt", "write.table(d, f, sep = \"\\t\"%s)",
           function(d, f, rn) write.table(d, f, sep = "\t", row.names = rn, fileEncoding = "UTF-8"),
           rd(read.delim, FALSE), "\t", ".", TRUE),
    writer("table_semicolon", "txt", "write.table(d, f, sep = \";\", dec = \",\"%s)",
           function(d, f, rn) write.table(d, f, sep = ";", dec = ",", row.names = rn, fileEncoding = "UTF-8"),
           rd(read.table, FALSE, header = TRUE, sep = ";", dec = ","), ";", ",", TRUE),
    writer("table_tab_unquoted", "txt", "write.table(d, f, sep = \"\\t\", quote = FALSE%s)",
           function(d, f, rn) write.table(d, f, sep = "\t", quote = FALSE, row.names = rn, fileEncoding = "UTF-8"),
           rd(read.delim, FALSE, quote = ""), "\t", ".", FALSE)
)

# ---- The tables -----------------------------------------------------------

angle_names <- c("Dir", "Heading", "Bearing", "Azimuth", "Wind dir", "Dir, deg", "\u039a\u03b1\u03c4\u03b5\u03cd\u03b8\u03c5\u03bd\u03c3\u03b7",
                 "\u041d\u0430\u043f\u0440\u0430\u0432\u043b\u0435\u043d\u0438\u0435")
decimal_names <- c("Speed", "Temp", "Offset", "Depth", "Change, m", "\u0394x", "\u0421\u043a\u043e\u0440\u043e\u0441\u0442\u044c")
text_names <- c("Site", "Note", "Place", "Remark", "Observer", "\u03a4\u03cc\u03c0\u03bf\u03c2", "\u041c\u0435\u0441\u0442\u043e")

# Words without digits, quotes, apostrophes or "#", none a compass point,
# day or month name: texts that stay texts in every reader.
words <- c("North", "South", "Alder", "Birch", "Harbour", "Cliff", "Meadow", "Ridge", "Lake side",
           "\u039a\u03c1\u03ae\u03c4\u03b7", "\u039d\u03cc\u03c4\u03bf\u03c2", "\u0396\u03ad\u03c6\u03c5\u03c1\u03bf\u03c2",
           "\u039b\u03af\u03bc\u03bd\u03b7", "\u0421\u0435\u0432\u0435\u0440", "\u041e\u0437\u0435\u0440\u043e",
           "\u0411\u0435\u0440\u0435\u0433", "\u0401\u043b\u043a\u0430", "\u041f\u043e\u043b\u0435")
# What follows a word now and then: a comma, a semicolon or a blank inside the text.
tails <- c(", bay", "; cape", " shore", ", \u0437\u0430\u043b\u0438\u0432", "; \u03cc\u03c1\u03bc\u03bf\u03c2", " point",
           ", windy", "; calm")

random_texts <- function(n) {
    repeat {
        x <- sample(words, n, replace = TRUE)
        tail <- runif(n) < 0.35
        x[tail] <- paste0(x[tail], sample(tails, sum(tail), replace = TRUE))
        x[runif(n) < 0.15] <- ""
        if (any(x != "")) return(x)
    }
}

random_column <- function(kind, n) {
    switch(kind,
           # Angles in [0, 360) with 0 to 2 decimals.
           angle = round(runif(n, 0, 359.99), sample(0:2, 1)),
           # Signed decimals with 1 or 2 decimals.
           decimal = round(runif(n, -90, 90), sample(1:2, 1)),
           text = random_texts(n))
}

# The column kinds of the nine tables each writer and shape gets: one text,
# one angle, one decimal, an angle before a text, two to five columns of any
# kind, three texts.
layouts <- list("text", "angle", "decimal", c("angle", "text"), 2, 3, 4, 5, c("text", "text", "text"))

random_table <- function(layout) {
    kinds <- if (is.numeric(layout)) sample(c("angle", "decimal", "text"), layout, replace = TRUE) else layout
    n <- sample(3:10, 1)
    repeat {
        d <- data.frame(row.names = seq_len(n))
        pools <- list(angle = angle_names, decimal = decimal_names, text = text_names)
        for (k in kinds) {
            name <- sample(pools[[k]], 1)
            pools[[k]] <- setdiff(pools[[k]], name)
            d[[name]] <- random_column(k, n)
        }
        # No row without a value: every case is in the file whatever the reader.
        blank <- apply(d, 1, function(r) all(r == ""))
        if (!any(blank)) return(d)
    }
}

# ---- The tables of the import's known faults ------------------------------

fixed_tables <- list(
    list(id = "site_dir", w = "table_tab",
         d = data.frame(Site = c("North", "South, bay", "East", "West"), Dir = c(10, 200.5, 355, 90))),
    list(id = "site_dir", w = "table_blank",
         d = data.frame(Site = c("North", "South, bay", "East", "West"), Dir = c(10, 200.5, 355, 90))),
    list(id = "site_dir_semicolon_text", w = "table_tab",
         d = data.frame(Site = c("North", "South; bay", "East", "West"), Dir = c(10, 200.5, 355, 90))),
    list(id = "decimal_commas", w = "table_semicolon",
         d = data.frame(Site = c("North", "South", "East", "West"), Dir = c(10.5, 200.25, 355.5, 90.75),
                        Speed = c(-1.5, 2.25, 0.5, 3))),
    list(id = "decimal_commas_text_last", w = "table_semicolon",
         d = data.frame(Dir = c(10.5, 200.25, 355.5, 90.75), Speed = c(-1.5, 2.25, 0.5, 3),
                        Site = c("North", "South", "East", "West"))),
    list(id = "dir_note_empty_text", w = "table_tab",
         d = data.frame(Dir = c(10, 200.5, 355, 90), Note = c("calm", "", "gusty", "rain"))),
    list(id = "wind_texts", w = "table_tab", d = data.frame(Wind = c("NE", "SW", "NNW", "E"))),
    list(id = "wind_texts", w = "table_blank", d = data.frame(Wind = c("NE", "SW", "NNW", "E")))
)

# ---- Writing and reading back ---------------------------------------------

jstr <- function(s) {
    s <- enc2utf8(as.character(s))
    s <- gsub("\\", "\\\\", s, fixed = TRUE)
    s <- gsub("\"", "\\\"", s, fixed = TRUE)
    paste0("\"", s, "\"")
}
jlist <- function(x) paste0("[", paste(x, collapse = ", "), "]")

value_text <- function(x) if (is.numeric(x)) as.character(x) else x

# The same table: names, row names, numbers as numbers, texts exactly.
same_table <- function(a, b, rn) {
    if (!identical(names(a), names(b)) || nrow(a) != nrow(b)) return(FALSE)
    if (rn && !identical(rownames(a), rownames(b))) return(FALSE)
    for (i in seq_along(a)) {
        x <- a[[i]]; y <- b[[i]]
        if (is.numeric(x) != is.numeric(y)) return(FALSE)
        if (is.numeric(x) && !isTRUE(all.equal(as.numeric(x), as.numeric(y), tolerance = 0))) return(FALSE)
        if (!is.numeric(x) && !identical(x, y)) return(FALSE)
    }
    TRUE
}

entries <- character(0)
write_one <- function(file, w, d, rn) {
    path <- file.path(out_dir, file)
    w$write(d, path, rn)
    back <- w$read(path, rn)
    if (!same_table(d, back, rn)) stop("R reads ", file, " otherwise than it wrote it")
    cols <- vapply(names(d), function(n) {
        kind <- if (is.numeric(d[[n]])) "number" else "text"
        sprintf("{\"name\": %s, \"kind\": \"%s\", \"values\": %s}", jstr(n), kind,
                jlist(jstr(value_text(d[[n]]))))
    }, "", USE.NAMES = FALSE)
    call <- sprintf(w$call, if (rn) "" else ", row.names = FALSE")
    fields <- c(sprintf("\"file\": %s", jstr(file)), sprintf("\"made_by\": %s", jstr(paste("R", call))),
                sprintf("\"writer\": %s", jstr(w$id)))
    if (rn) fields <- c(fields, sprintf("\"row_names\": %s", jlist(jstr(rownames(d)))))
    fields <- c(fields, sprintf("\"columns\": %s", jlist(cols)))
    entries <<- c(entries, paste0("{", paste(fields, collapse = ", "), "}"))
}

by_id <- setNames(writers, vapply(writers, function(w) w$id, ""))
number <- 0
for (rn in c(TRUE, FALSE)) {
    for (w in writers) {
        for (layout in layouts) {
            number <- number + 1
            d <- random_table(layout)
            write_one(sprintf("r%03d_%s%s.%s", number, w$id, if (rn) "_rownames" else "", w$ext), w, d, rn)
        }
    }
}
for (t in fixed_tables) {
    w <- by_id[[t$w]]
    write_one(sprintf("r_%s_%s_rownames.%s", t$id, w$id, w$ext), w, t$d, TRUE)
}

con <- file(fragment, open = "w", encoding = "UTF-8")
writeLines(c("[", paste(entries, collapse = ",\n"), "]"), con)
close(con)
