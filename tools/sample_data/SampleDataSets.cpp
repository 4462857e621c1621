/*
 * Turns published example data, kept as blank-separated text, into data set files. Sets()
 * describes each file by its name, title and variables; Build() turns one description into a
 * TVex2Dat in memory; WriteAll() runs Build() over the whole table and saves the results. The
 * values stay text up to SetFileText, so a new set needs only its token strings and an entry in
 * the table.
 */
#include "SampleDataSets.h"

#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace SampleData {

namespace {

// The values were taken from R's `circular` package 0.4.95, whose help pages
// cite the books; Zar's angles from Zar (2010).
// Fisher 1993, Appendix B.1 (Cox and Lewis 1966): arrival times at an
// intensive care unit, hours and minutes on a 24-hour clock.
constexpr const char FisherB1[] =
    "11:00:00 17:00:00 23:15:00 10:00:00 12:00:00 08:45:00 16:00:00 10:00:00 15:30:00 20:20:00 04:00:00 "
    "12:00:00 02:20:00 12:00:00 05:30:00 07:30:00 12:00:00 16:00:00 16:00:00 01:30:00 11:05:00 16:00:00 "
    "19:00:00 17:45:00 20:20:00 21:00:00 12:00:00 12:00:00 18:00:00 22:00:00 22:00:00 22:05:00 12:45:00 "
    "19:30:00 18:45:00 16:15:00 16:00:00 20:30:00 23:40:00 20:20:00 18:45:00 16:30:00 22:00:00 08:45:00 "
    "19:15:00 15:30:00 12:00:00 18:15:00 14:00:00 13:00:00 23:00:00 19:15:00 22:00:00 10:15:00 12:30:00 "
    "18:15:00 21:05:00 21:00:00 00:30:00 01:45:00 12:20:00 14:45:00 22:30:00 12:30:00 13:15:00 17:30:00 "
    "11:20:00 17:30:00 23:00:00 10:55:00 13:30:00 11:00:00 18:30:00 11:05:00 04:00:00 07:30:00 20:00:00 "
    "21:30:00 06:30:00 17:30:00 20:45:00 22:00:00 20:15:00 21:00:00 17:30:00 19:50:00 02:00:00 01:45:00 "
    "03:40:00 04:15:00 23:55:00 03:15:00 19:00:00 21:45:00 21:30:00 00:45:00 02:30:00 15:30:00 21:00:00 "
    "08:45:00 14:30:00 17:00:00 03:30:00 15:45:00 17:30:00 14:00:00 02:00:00 11:30:00 17:30:00 17:10:00 "
    "21:20:00 03:00:00 13:30:00 23:00:00 20:10:00 23:15:00 20:00:00 16:00:00 18:30:00 21:00:00 21:10:00 "
    "17:00:00 13:25:00 15:05:00 14:10:00 19:15:00 14:05:00 22:40:00 09:30:00 17:30:00 12:30:00 17:30:00 "
    "14:30:00 16:00:00 14:10:00 14:00:00 15:30:00 04:30:00 11:50:00 11:55:00 15:20:00 15:40:00 11:15:00 "
    "02:15:00 11:15:00 21:30:00 03:00:00 00:40:00 10:00:00 09:45:00 23:45:00 10:00:00 07:50:00 13:30:00 "
    "12:30:00 13:45:00 19:30:00 00:15:00 07:45:00 15:20:00 18:40:00 19:50:00 23:55:00 01:45:00 10:50:00 "
    "07:50:00 15:30:00 18:00:00 23:05:00 19:30:00 19:00:00 16:10:00 10:00:00 02:30:00 22:00:00 21:50:00 "
    "19:10:00 11:45:00 15:45:00 16:30:00 18:30:00 10:05:00 20:00:00 13:35:00 16:45:00 02:15:00 20:30:00 "
    "14:00:00 21:15:00 18:45:00 14:05:00 14:15:00 01:15:00 01:45:00 18:00:00 14:15:00 15:15:00 16:15:00 "
    "10:20:00 13:35:00 17:15:00 19:50:00 22:45:00 07:25:00 17:00:00 12:30:00 23:15:00 10:30:00 13:45:00 "
    "02:30:00 12:00:00 15:45:00 17:00:00 17:00:00 01:30:00 20:15:00 12:30:00 15:40:00 03:30:00 18:35:00 "
    "13:30:00 16:40:00 18:00:00 20:00:00 11:15:00 16:40:00 13:55:00 21:00:00 07:45:00 22:30:00 16:40:00 "
    "23:10:00 19:15:00 11:00:00 00:15:00 14:40:00 15:45:00 12:45:00 17:00:00 18:00:00 21:45:00 16:00:00 "
    "12:00:00 02:30:00 12:55:00 02:00:00 10:30:00 15:50:00 17:30:00 20:00:00 02:00:00 01:45:00 01:45:00 "
    "02:05:00 ";

// Fisher 1993, Appendix B.2: long-axis orientations of 133 feldspar laths in
// basalt (axes, degrees 0..180).
constexpr const char FisherB2[] =
    "176 162 49 174 174 49 54 63 59 61 66 104 97 58 121 5 178 3 168 0 18 39 140 63 55 170 169 37 152 73 "
    "53 176 72 170 113 56 87 161 164 21 50 6 59 140 54 64 56 38 61 143 51 144 148 44 60 98 86 145 38 168 "
    "39 134 68 57 129 68 132 82 54 119 131 50 93 160 127 124 65 108 52 61 86 37 132 83 163 58 144 29 80 "
    "172 144 138 10 45 137 11 145 103 69 124 54 121 1 39 111 153 13 5 5 107 104 39 133 36 63 4 21 51 30 "
    "52 90 143 13 50 109 12 170 5 14 91 132 12 1 ";

// Fisher 1993, Appendix B.10: directions of long-legged desert ants in three
// experiments (degrees; the book's negative angles taken modulo 360).
constexpr const char FisherB10Set1[] =
    "11 3 338 359 353 27 358 15 14 347 0 ";
// The three experiments are separate samples of 11, 32 and 18 directions; values at the same
// position in different sets do not belong together.
constexpr const char FisherB10Set2[] =
    "314 10 357 351 19 355 49 24 14 14 4 346 356 30 4 188 24 354 328 232 292 348 8 21 10 349 348 25 24 "
    "353 18 357 ";
constexpr const char FisherB10Set3[] =
    "22 32 335 4 43 108 47 311 293 341 346 4 358 140 82 6 339 19 ";

// Fisher 1993, Appendix B.18 (Johnson and Wehrly 1977): wind direction
// (degrees) and ozone concentration at 6 a.m. in Milwaukee.
constexpr const char FisherB18Theta[] =
    "327 91 88 305 344 270 67 21 281 8 204 86 333 18 57 6 11 27 84 ";
// Matched by position with the wind directions, 19 values each: 327 degrees goes with 28. Adding
// or dropping a value in one list alone shifts all later pairs.
constexpr const char FisherB18Ozone[] =
    "28 85.2 80.5 4.7 45.9 12.7 72.5 56.6 31.5 112 20 72.5 16 45.9 32.6 56.6 52.6 91.8 55.2 ";

// Fisher 1993, Appendix B.20: directions (degrees) and distances moved by
// transplanted blue periwinkles.
constexpr const char FisherB20Theta[] =
    "67 66 74 61 58 60 100 89 171 166 98 60 197 98 86 123 165 133 101 105 71 84 75 98 83 71 74 91 38 200 "
    "56 ";
// Also matched by position, 31 values each: the first animal has direction 67 and distance 107.
constexpr const char FisherB20Distance[] =
    "107 46 33 67 122 69 43 30 12 25 37 69 5 83 68 36 21 1 71 60 71 71 57 53 38 70 7 48 7 21 27 ";

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The order of the entries is the order in which WriteAll writes the files, and the
// file names must differ, since they all go into one folder.
const std::vector<TSampleSet> &Sets()
{
    static const std::vector<TSampleSet> sets = {
        {"Zar angles.vex",
         "Eight angles (Zar 2010, Example 26.5) - help: Basic statistics",
         {{vtAngles, "Angle", "45 55 81 96 110 117 132 154"}}},
        {"ICU arrival times.vex",
         "Arrival times at an intensive care unit (Fisher 1993, B.1) - help: Basic statistics, Histograms",
         {{vtTime, "Arrival", FisherB1}}},
        {"Feldspar laths.vex",
         "Orientations of feldspar laths, axial (Fisher 1993, B.2) - help: Basic statistics, Raw data plots",
         {{vtAxial, "Orientation", FisherB2}}},
        {"Desert ants.vex",
         "Directions of desert ants, three experiments (Fisher 1993, B.10) - help: Multisample tests",
         {{vtAngles, "Set 1", FisherB10Set1}, {vtAngles, "Set 2", FisherB10Set2}, {vtAngles, "Set 3", FisherB10Set3}}},
        {"Wind and ozone.vex",
         "Wind direction and ozone concentration (Fisher 1993, B.18) - help: Correlations, Circular-linear plots",
         {{vtAngles, "Wind", FisherB18Theta}, {vtLinear, "Ozone", FisherB18Ozone}}},
        {"Blue periwinkles.vex",
         "Directions and distances of blue periwinkles (Fisher 1993, B.20) - help: Vector pairs, Correlations",
         {{vtAngles, "Direction", FisherB20Theta, 2}, {vtLinear, "Distance", FisherB20Distance}}},
    };
    return sets;
}

// Works in two passes, because the number of cases must be known before the first variable is
// added: the first splits the texts and finds the longest list, the second creates the variables
// and fills them. The caller owns the result.
std::unique_ptr<TVex2Dat> Build(const TSampleSet &Set)
{
    // Runs parallel to Set.Variables: tokens[i] holds the values of variable i.
    std::vector<QStringList> tokens;
    std::int32_t cases = 0;
    for (const TSampleVariable &v : Set.Variables) {
        // The longer texts end in a blank, and without SkipEmptyParts that would add an empty last
        // value: "Set 1" of the desert ants would count 12 instead of 11.
        tokens.push_back(QString::fromLatin1(v.Tokens).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // For the desert ants this goes 11, 32, 32, so all three variables are created with 32
        // cases.
        cases = std::max(cases, std::int32_t(tokens.back().size()));
    }
    auto data = std::make_unique<TVex2Dat>();
    data->SetTitle(QString::fromLatin1(Set.Title));
    for (std::size_t i = 0; i < Set.Variables.size(); ++i) {
        const TSampleVariable &v = Set.Variables[i];
        // Every variable gets the common number of cases, however few values it has itself.
        TVexVariable *variable = data->AddVariable(v.VarType, QString::fromLatin1(v.Name), -1, cases);
        // Cases count from 1 and tokens from 0, hence c + 1. A shorter list simply stops early:
        // "Set 1" fills cases 1 to 11 and sets no text for 12 to 32.
        for (std::int32_t c = 0; c < std::int32_t(tokens[i].size()); ++c)
            variable->SetFileText(c + 1, tokens[i][c]);
        // Entries without a positive index stay unpaired. In the periwinkle set Direction carries
        // 2, and Distance is the second variable there. A pair index may only be given to a
        // variable that is a TVexFloat, as the cast to a reference throws std::bad_cast for
        // anything else.
        if (v.PairIndex > 0)
            dynamic_cast<TVexFloat &>(*variable).SetPairIndex(v.PairIndex);
    }
    return data;
}

QStringList WriteAll(const QString &Folder)
{
    // Creates missing parent folders too, and an existing folder is no error.
    QDir().mkpath(Folder);
    QStringList written;
    for (const TSampleSet &set : Sets()) {
        const QString file = QDir(Folder).filePath(QString::fromLatin1(set.FileName));
        // The data set is a temporary that is destroyed at the end of this statement, so only one
        // set is held in memory at a time.
        Build(set)->WriteFile(file, 0);
        // Reached only when WriteFile returns. If it throws, the files written before stay on disk
        // but the caller gets no list.
        written << file;
    }
    return written;
}

} // namespace SampleData
