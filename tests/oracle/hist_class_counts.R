# Class counts of a histogram's frequency table, by base R's table(cut()).
# The angles are x_i = (7919 i mod 36000) / 100 for i = 1..200 (two decimals,
# the same doubles in C++), with the group i mod 3 for the stacked case; the
# values 0 and 360 are added as two further cases. Classes are closed on the
# left, [b w, (b + 1) w); cut() leaves 360 outside the last class, while the
# histogram counts 0 and 360 in class 0, which the script adds as a row of
# its own ("rule0and360") and to every count of class 0.
# Each output line: case name, group, then the counts of classes 0, 1, ...
# Run: Rscript hist_class_counts.R > hist_class_counts.txt
i <- 1:200
x <- ((7919 * i) %% 36000) / 100
g <- i %% 3

counts <- function(v, w) {
  k <- round(360 / w)
  as.integer(table(cut(v, breaks = (0:k) * w, right = FALSE)))
}
emit <- function(name, group, cnt) cat(name, group, cnt, "\n")

w10 <- 10
w7 <- 360 / 51  # a class width of 7.06 made to divide the circle
extra <- c(0, 360)
rule <- c(2, rep(0, 35))  # 0 and 360 both in class 0
emit("rule0and360", 0, rule)
emit("plain10", 0, counts(x, w10) + rule)
emit("plain7.06", 0, counts(x, w7) + c(2, rep(0, 50)))
for (grp in 0:2) emit("stacked10", grp, counts(x[g == grp], w10))
# Axial: each angle as an axis in [0, 180), counted at both ends.
y <- x %% 180
emit("axial10", 0, counts(c(y, y + 180), w10))
# Centred classes: class b holds (v + w / 2) mod 360 in [b w, (b + 1) w).
emit("centred10", 0, counts((x + w10 / 2) %% 360, w10))
