#pragma once

#include <QString>

#include <functional>
#include <vector>

// The numbers of probability and quantile-quantile plots of angles.

// The X-axis titles of the distribution plots and their Y-axis title.
inline const QString UniformQuantilesTitle = QStringLiteral("Uniform Quantiles");
inline const QString VonMisesQuantilesTitle = QStringLiteral("Von Mises Quantiles");
inline const QString SampleQuantilesTitle = QStringLiteral("Sample Quantiles");

// sin(d / 2) of the difference d = Angle - Centre (degrees), d taken into
// [-180, 180) first: the plotting position of an angle about a centre (the
// mean of a von Mises plot, the median of a Q-Q plot), -1 .. 1, which is odd
// in d so that angles on either side of the centre fall on either side of 0.
double HalfAngleSine(double Angle, double Centre);

// The quantiles (radians, 0 .. 2 pi) of the von Mises distribution with mean
// Mean (radians, 0 .. 2 pi) and concentration kappa (0 < kappa <=
// MaxVonMisesKappa) at the probabilities i / (n + 1), i = 1 .. n: the series
// of the distribution is made once, and each quantile is found by Newton
// steps kept inside a bracket that starts at the quantile before it (the
// probabilities rise), to a probability within 1e-12 of its target. Above ten
// thousand quantiles most are stepped on from the one before by the density's
// integral, with the series met again every 256 quantiles (the same accuracy
// at a small part of the cost). Progress, when given, hears the count done
// every 65536 quantiles and may raise to stop.
std::vector<double> VonMisesPlotQuantiles(int n, double Mean, double kappa,
                                          const std::function<void(int)> &Progress = {});
